#pragma once

#include "platform/raster/VisibleRuns.hpp"

#include <cstdint>
#include <vector>

namespace zorvane::platform {

// Pixels ready to draw: RGBA8 with premultiplied alpha (each colour byte at most its alpha),
// bytes R, G, B, A in memory, rows top to bottom, no padding.
struct PremulImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool ownColours = false; // text only: some pixels are not the text colour (colour glyphs such as emoji)
    VisibleRuns visible{};   // worked out by whoever keeps the image to draw it; empty: not known
};

} // namespace zorvane::platform
