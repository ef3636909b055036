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

// Rows of an RGBA frame, tightly packed.
struct RgbaRows {
    const uint8_t* pixels = nullptr;
    int width = 0;
};

// The same for rows [y0, y1) alone (y0 even; y1 even or the frame's height, which is even), so
// a frame can be converted band by band as it is drawn.
void RgbaToYuv420Rows(const RgbaRows& image, int y0, int y1, const Yuv420Planes& out, PixelAlpha alpha);

} // namespace zorvane::platform
