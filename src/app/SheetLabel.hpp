#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "platform/raster/TextRenderer.hpp"

#include <string>

namespace zorvane::app {

// A contact sheet's label: the text in white, centred in the box at (x0, y0), over what the
// sheet holds there (its dark strip).
void DrawSheetLabel(platform::TextRenderer& text, const std::string& label, int x0, int y0, int width, int height,
                    platform::RgbaImage& sheet);

} // namespace zorvane::app
