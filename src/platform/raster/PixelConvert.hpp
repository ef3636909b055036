#pragma once

#include "platform/raster/PremulImage.hpp"
#include "platform/raster/RgbaImage.hpp"

#include <cstddef>
#include <cstdint>

namespace zorvane::platform {

// Conversions between straight RGBA8, premultiplied RGBA8 and Cairo's ARGB32 (premultiplied,
// one native-endian 0xAARRGGBB word per pixel).

[[nodiscard]] PremulImage Premultiply(const RgbaImage& image);
void PremultiplyInto(const uint8_t* straight, uint8_t* premultiplied, size_t pixelCount);
void UnpremultiplyInto(const uint8_t* premultiplied, uint8_t* straight, size_t pixelCount);
[[nodiscard]] bool IsOpaque(const uint8_t* rgba, size_t pixelCount);

// A Cairo ARGB32 surface's rows (with their stride) as premultiplied or straight RGBA8.
void CairoToPremultiplied(const uint8_t* cairo, int stride, int width, int height, uint8_t* out);
void CairoToStraight(const uint8_t* cairo, int stride, int width, int height, uint8_t* out);

// Half the size (rounded up), each pixel the mean of the 2x2 block it covers.
[[nodiscard]] PremulImage Downsample2x(const uint8_t* pixels, int width, int height);

} // namespace zorvane::platform
