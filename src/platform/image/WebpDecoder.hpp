#pragma once

#include "platform/image/DecodeResult.hpp"

#include <cstdint>
#include <span>

namespace zorvane::platform {

// A still WebP, lossy or lossless, with alpha; the EXIF chunk's orientation is read, not applied.
[[nodiscard]] DecodeResult DecodeWebp(std::span<const uint8_t> bytes);

} // namespace zorvane::platform
