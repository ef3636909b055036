#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>

namespace zorvane::platform {

// Where a yuv420p picture's planes are; the chroma planes have half the width and height.
struct Yuv420Planes {
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
    int yStride = 0;
    int uStride = 0;
    int vStride = 0;
};

// How an RGBA frame's colour relates to its alpha.
enum class PixelAlpha { Straight, Premultiplied };

// RGB to BT.709 limited-range YUV (Y 16..235, U and V 16..240), chroma as the mean of each 2x2
// block; the colour is straight, or premultiplied and then converted exactly as if it had
// been unpremultiplied first (opaque pixels, nearly all of a frame, need no unpremultiply).
// Alpha is otherwise ignored. Width and height must be even.
void RgbaToYuv420(const RgbaImage& image, const Yuv420Planes& out, PixelAlpha alpha = PixelAlpha::Straight);

} // namespace zorvane::platform
