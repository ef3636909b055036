#pragma once

#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/PremulImage.hpp"

#include <memory>
#include <optional>
#include <string>

namespace zorvane::platform {

// Families tried in order, so Latin and Devanagari text both find their glyphs; emoji fall back
// to the colour emoji font.
inline constexpr const char* kDefaultFontFamilies = "Noto Sans, Noto Sans Devanagari";

struct TextStyle {
    std::string fontFamily = kDefaultFontFamilies; // a comma-separated list of families
    float sizePx = 32.0f;
    ColorF colour;     // of text without a colour of its own; alpha is left to the draw
    int boxWidth = 0;  // pixels; lines wrap at word (else character) boundaries
    int boxHeight = 0; // pixels; the text block is centred in it and cut at its edges
    ColorF outline;    // drawn under the glyphs, this wide outside them, when the width is above 0
    float outlineWidthPx = 0.0f;
};

// Lays out and draws text through Pango and Cairo into an image of the box's size, centred
// horizontally and vertically. Use it from one thread.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `text` is plain (shown as it stands) or Pango markup. Colour glyphs keep their own colours
    // and mark the image's ownColours. Nothing, with `error` set, for
    // markup that does not parse, an empty box or one beyond 4096 pixels a side.
    [[nodiscard]] std::optional<PremulImage> Render(const std::string& text, bool isMarkup, const TextStyle& style,
                                                    std::string& error);

private:
    struct Context; // the Pango context, kept out of this header
    std::unique_ptr<Context> m_context;
};

} // namespace zorvane::platform
