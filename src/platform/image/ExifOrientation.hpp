#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
#include <span>

namespace zorvane::platform {

// The Orientation tag (1..8) of an EXIF block: TIFF data, with or without the "Exif\0\0" prefix
// that JPEG's APP1 carries. 1 when the tag is absent, out of range or the block is malformed.
[[nodiscard]] int ReadExifOrientation(std::span<const uint8_t> exif);

// Turns stored pixels upright as the EXIF orientation says; 5 to 8 swap width and height.
[[nodiscard]] RgbaImage ApplyExifOrientation(const RgbaImage& stored, int orientation);

} // namespace zorvane::platform
