#pragma once

#include "platform/raster/RgbaImage.hpp"

namespace zorvane::platform {

struct Size2 {
    int width = 0;
    int height = 0;
};

// The size with the longer side at most maxSide and the aspect kept (0 or a larger maxSide: unchanged).
[[nodiscard]] Size2 FitSize(int width, int height, int maxSide);

// Separable Catmull-Rom resize, widened by the scale factor when shrinking so that every source
// pixel contributes (no aliasing). Colour is filtered premultiplied by alpha unless opaque is set.
[[nodiscard]] RgbaImage Resize(const RgbaImage& source, int width, int height, bool opaque);

// Shrinks the image so that its longer side is at most maxSide; never enlarges.
[[nodiscard]] RgbaImage FitWithin(RgbaImage image, int maxSide, bool opaque = false);

} // namespace zorvane::platform
