#pragma once

#include <cstdint>
#include <span>

namespace zorvane::platform {

enum class ImageFormat { Unknown, Jpeg, Png, Webp, Heif };

// Recognises a format by its leading bytes; a file's name says nothing.
[[nodiscard]] ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);

} // namespace zorvane::platform
