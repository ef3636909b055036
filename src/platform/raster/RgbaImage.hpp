#pragma once

#include <cstdint>
#include <vector>

namespace zorvane::platform {

// Pixels in memory, RGBA8 straight (not premultiplied) alpha, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

} // namespace zorvane::platform
