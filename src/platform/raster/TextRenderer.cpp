/*
 * Turns a string and a style into a premultiplied image of the box's size. The constructor sets up
 * one Pango context with its font options, and each Render makes its own surface and layout from
 * it. Configure and SetText fill the layout, which is then measured, stroked if there is an
 * outline, filled and copied out of Cairo's format. Bad input ends in an empty result with the
 * error text set.
 */
#include "platform/raster/TextRenderer.hpp"

#include "platform/raster/GlibPtr.hpp"
#include "platform/raster/PixelConvert.hpp"
#include "platform/raster/RichTextMarkup.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorvane::platform {
namespace {

// At this limit an image takes 4096 x 4096 x 4 bytes, 64 MiB, and the width in Pango units, 4096 x
// 1024, still fits an int.
constexpr int kMaxSide = 4096;

struct AttrListUnref {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
struct GFree {
    void operator()(char* text) const { g_free(text); }
};

// Sets the layout's text; false, with `error` set, for markup that does not parse.
bool SetText(PangoLayout* layout, const std::string& text, bool isMarkup, std::string& error)
{
    if (!isMarkup) {
        // Pango expects valid UTF-8, so plain text is cleaned first; the length passed on is in
        // bytes, not characters.
        const std::string clean = SanitizeUtf8(text);
        pango_layout_set_text(layout, clean.c_str(), static_cast<int>(clean.size()));
        return true;
    }
    PangoAttrList* rawAttrs = nullptr;
    char* rawText = nullptr;
    GError* rawError = nullptr;
    // On failure only the error is handed over and needs freeing; on success the attributes and
    // the stripped text are ours to release.
    if (!pango_parse_markup(text.c_str(), static_cast<int>(text.size()), 0, &rawAttrs, &rawText, nullptr, &rawError)) {
        const GErrorPtr owned(rawError);
        error = std::string("Text: markup does not parse: ") + (owned ? owned->message : "unknown error");
        return false;
    }
    const std::unique_ptr<PangoAttrList, AttrListUnref> attrs(rawAttrs);
    const std::unique_ptr<char, GFree> plain(rawText);
    pango_layout_set_text(layout, plain.get(), -1);
    // The layout takes its own reference to the attributes and its own copy of the text, so both
    // owners may release theirs on return.
    pango_layout_set_attributes(layout, attrs.get());
    return true;
}

void Configure(PangoLayout* layout, const TextStyle& style)
{
    const FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), style.fontFamily.c_str());
    // An absolute size is in device units, so no screen resolution scales it as it would points:
    // 32 px becomes 32768. Sizes below one pixel are raised to one.
    pango_font_description_set_absolute_size(font.get(), std::max(1.0f, style.sizePx) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font.get());
    // Wrapping and centring both work against this width, which is why Render can start drawing at
    // x = 0.
    pango_layout_set_width(layout, style.boxWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
}

// Whether any pixel strays from the text colour at its coverage, as colour glyphs do.
bool HasOwnColours(const PremulImage& image, ColorF colour)
{
    constexpr int kTolerance = 6; // antialiasing rounds a grey edge by a step or two
    const float rgb[3] = {colour.r, colour.g, colour.b};
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const int alpha = image.pixels[i + 3];
        if (alpha == 0) continue;
        // The image is premultiplied, so the expected channel is colour times alpha: 0.5 at alpha
        // 200 expects 100, and 94 to 106 still passes.
        for (int c = 0; c < 3; ++c)
            if (std::abs(image.pixels[i + c] - static_cast<int>(std::lround(rgb[c] * alpha))) > kTolerance) return true;
    }
    return false;
}

} // namespace

struct TextRenderer::Context {
    GObjectPtr<PangoContext> pango;
};

TextRenderer::TextRenderer()
    : m_context(std::make_unique<Context>(
          Context{GObjectPtr<PangoContext>(pango_font_map_create_context(pango_cairo_font_map_get_default()))}))
{
    // Unhinted outlines at fractional positions: text looks the same at every scale.
    const FontOptionsPtr options(cairo_font_options_create());
    // Subpixel antialiasing would give each channel its own coverage, which a single alpha per
    // pixel cannot hold.
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(m_context->pango.get(), options.get());
    // Pango rounds glyph positions to whole pixels unless told not to, even with metric hinting
    // off.
    pango_context_set_round_glyph_positions(m_context->pango.get(), FALSE);
}

// Defined here because unique_ptr needs the complete Context to delete it, and the header only
// declares it.
TextRenderer::~TextRenderer() = default;

std::optional<PremulImage> TextRenderer::Render(const std::string& text, bool isMarkup, const TextStyle& style,
                                                std::string& error)
{
    if (style.boxWidth <= 0 || style.boxHeight <= 0 || style.boxWidth > kMaxSide || style.boxHeight > kMaxSide) {
        error =
            "Text: box " + std::to_string(style.boxWidth) + "x" + std::to_string(style.boxHeight) + " is out of range";
        return std::nullopt;
    }
    const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, style.boxWidth, style.boxHeight));
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "Text: no memory for the text image";
        return std::nullopt;
    }
    const CairoPtr cr(cairo_create(surface.get()));
    pango_cairo_update_context(cr.get(), m_context->pango.get());
    const GObjectPtr<PangoLayout> layout(pango_layout_new(m_context->pango.get()));
    Configure(layout.get(), style);
    if (!SetText(layout.get(), text, isMarkup, error)) return std::nullopt;
    int textWidth = 0, textHeight = 0;
    // The height depends on font, wrapping and text, so it can be measured only once Configure and
    // SetText are done.
    pango_layout_get_pixel_size(layout.get(), &textWidth, &textHeight);
    if (style.outlineWidthPx > 0.0f && style.outline.a > 0.0f) {
        // A stroke twice the width, centred on the glyphs' edges; the glyphs then cover its inner half.
        cairo_move_to(cr.get(), 0.0, (style.boxHeight - textHeight) / 2.0);
        pango_cairo_layout_path(cr.get(), layout.get());
        cairo_set_source_rgba(cr.get(), style.outline.r, style.outline.g, style.outline.b, style.outline.a);
        cairo_set_line_width(cr.get(), 2.0 * style.outlineWidthPx);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr.get());
    }
    cairo_set_source_rgb(cr.get(), style.colour.r, style.colour.g, style.colour.b);
    // Stroking clears the path and the current point, so the position is set again. A 40-pixel
    // text in a 100-pixel box starts at 30; a 140-pixel one starts at -20 and loses 20 at top and
    // bottom.
    cairo_move_to(cr.get(), 0.0, (style.boxHeight - textHeight) / 2.0);
    pango_cairo_show_layout(cr.get(), layout.get());
    // Cairo may hold back drawing, so it must be flushed before its memory is read directly.
    cairo_surface_flush(surface.get());
    PremulImage image{style.boxWidth, style.boxHeight, {}};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    CairoToPremultiplied(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()),
                         image.width, image.height, image.pixels.data());
    // An outline in a colour other than the text's sets this as well, since its pixels stray from
    // the text colour.
    image.ownColours = HasOwnColours(image, style.colour);
    return image;
}

} // namespace zorvane::platform
