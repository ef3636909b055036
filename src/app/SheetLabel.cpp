/*
 * Renders a label into a picture the size of its box and blends that over a region of a larger
 * sheet, which stays unchanged if rendering fails. The box must lie wholly inside the sheet, as
 * nothing is clipped.
 */
#include "app/SheetLabel.hpp"

#include <cstdint>

namespace zorvane::app {

void DrawSheetLabel(platform::TextRenderer& text, const std::string& label, int x0, int y0, int width, int height,
                    platform::RgbaImage& sheet)
{
    platform::TextStyle style;
    style.sizePx = 22.0f;
    style.boxWidth = width;
    style.boxHeight = height;
    std::string error;
    const auto drawn = text.Render(label, false, style, error);
    if (!drawn) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* src = &drawn->pixels[(static_cast<size_t>(y) * width + x) * 4];
            uint8_t* dst = &sheet.pixels[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 4];
            // Treats the source as premultiplied: 128 at alpha 128 over 40 gives 128 + 19 = 147.
            // The sheet's alpha is kept.
            for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(src[c] + dst[c] * (255 - src[3]) / 255);
        }
}

} // namespace zorvane::app
