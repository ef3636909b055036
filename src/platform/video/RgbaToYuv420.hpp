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

// Full-range RGB to BT.709 limited-range YUV (Y 16..235, U and V 16..240), chroma as the mean
// of each 2x2 block. Alpha is ignored. Width and height must be even.
void RgbaToYuv420(const RgbaImage& image, const Yuv420Planes& out);

} // namespace zorvane::platform
