#pragma once

#include "platform/image/DecodeResult.hpp"

#include <cstdint>
#include <span>

namespace zorvane::platform {

// The primary image of a HEIF/HEIC (or AVIF) file, upright: libheif applies the file's irot and
// imir boxes itself, so the EXIF orientation copy is left unapplied (orientation 1).
[[nodiscard]] DecodeResult DecodeHeif(std::span<const uint8_t> bytes);

} // namespace zorvane::platform
