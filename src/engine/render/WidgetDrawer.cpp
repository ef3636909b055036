/*
 * Turns the widgets on one object into textured, solid and text quads, handed to the quad emitter
 * in component order. Draw picks a path by component type: images go to DrawImage or, beside a
 * visible slider, to DrawSlider, while labels, rich text and input fields all end in DrawText. The
 * paths share one convention: local units have y up with the origin at the widget's centre, while
 * texels count down from the top left, so the matrices built here flip y. Children are left to the
 * caller.
 */
#include "engine/render/WidgetDrawer.hpp"

#include "platform/raster/RichTextMarkup.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

// Scales held to eighth-octave steps, so a label under a scale tween is re-rendered a
// handful of times rather than every frame.
float QuantisedScale(float scale)
{
    // Zero, negative and NaN scales have no usable logarithm. For others the step is a factor of
    // about 1.09: 1.5 becomes 2^(5/8), about 1.54, and 1 stays exactly 1.
    if (!(scale > 0.0f)) return 1.0f;
    return std::exp2(std::round(std::log2(scale) * 8.0f) / 8.0f);
}

// A draw that maps texels one to one onto pixels lands on whole pixels, so text stays sharp.
platform::Affine Snapped(platform::Affine m)
{
    // Only a plain shift is rounded, for example (10.4, 7.6) to (10, 8). A scaled, rotated or
    // flipped draw keeps its exact matrix.
    constexpr float kEpsilon = 1e-3f;
    if (std::fabs(m.a - 1.0f) < kEpsilon && std::fabs(m.d - 1.0f) < kEpsilon && std::fabs(m.b) < kEpsilon &&
        std::fabs(m.c) < kEpsilon)
        return platform::Affine::Translation(std::round(m.tx), std::round(m.ty));
    return m;
}

// A white disc with a one-texel soft rim, for slider handles.
SpritePtr MakeDisc()
{
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = kSize;
    texture->rgba.resize(kSize * kSize * 4);
    texture->source = "slider handle";
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            // Alpha falls from 1 to 0 over the last texel of the radius: 31.5 from the centre
            // gives 0.5, stored as 128. The colour stays white even where alpha is 0, as the
            // texture is not premultiplied.
            const float inside = std::clamp(kSize / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &texture->rgba[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(inside * 255.0f));
        }
    return Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, kSize);
}

// Checks the component alone; whether its object is active is not tested here.
bool Visible(const Component& c)
{
    return c.IsAlive() && c.Enabled();
}

} // namespace

// A named font goes first and the default families follow it, so the list still has families to
// try when that font is not installed.
std::string FontFamiliesFor(const std::string& font)
{
    if (font.empty() || font == "Sans") return platform::kDefaultFontFamilies;
    return font + ", " + platform::kDefaultFontFamilies;
}

void WidgetDrawer::Draw(const GameObject& object, const platform::Affine& toPixels)
{
    for (const auto& component : object.Components()) {
        if (!Visible(*component)) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            // A slider has no drawing of its own: it shows only through an image on the same
            // object, which becomes its track. When the slider is disabled that image draws
            // plainly.
            if (const auto* slider = object.GetComponent<Slider>(); slider && Visible(*slider))
                DrawSlider(*image, *slider, toPixels);
            else DrawImage(*image, toPixels);
        } else if (const auto* rich = dynamic_cast<const RichText*>(component.get())) {
            platform::RichTextMarkup markup = platform::ToPangoMarkup(rich->text, rich->ignoreColorTags);
            DrawText({std::move(markup.markup), true, markup.hasColour, &rich->font, rich->fontSize, rich->size,
                      rich->color, rich->outlineColor, rich->outlineWidth},
                     toPixels);
        } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
            DrawText({label->text, false, false, &label->font, label->fontSize, label->size, label->color}, toPixels);
        } else if (const auto* field = dynamic_cast<const InputField*>(component.get())) {
            DrawFieldText(*field, toPixels);
        }
    }
}

// What is typed shows in the field's box (its image's rectangle) as plain text, light on a dark box
// and dark on a light one, unless a label on the field shows it already.
void WidgetDrawer::DrawFieldText(const InputField& field, const platform::Affine& toPixels)
{
    static const std::string kFont = "Sans";
    const GameObject& owner = field.Owner();
    if (owner.GetComponent<RichText>() || owner.GetComponent<Label>()) return;
    const auto* box = owner.GetComponent<Image>();
    // Text is centred on the box, so taking 24 off the width leaves 12 units free on either side.
    // A box of 24 or less gives no positive width, and DrawText then draws nothing.
    const Vec2 size = box ? Vec2{box->size.x - 24.0f, box->size.y} : Vec2{400.0f, 60.0f};
    // A box 60 high gives size 30; from 72 up the size stays at 36.
    const float fontSize = std::min(36.0f, size.y * 0.5f);
    // Weighs the channels by how bright they look to the eye, so pure green (0.587) counts as
    // light and pure blue (0.114) as dark. Without an image the ink is dark.
    const bool darkBox = box && 0.299f * box->color.r + 0.587f * box->color.g + 0.114f * box->color.b < 0.5f;
    const Color ink = darkBox ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{0.12f, 0.12f, 0.14f, 1.0f};
    DrawText({field.Text(), false, false, &kFont, fontSize, size, ink}, toPixels);
}

void WidgetDrawer::DrawSlider(const Image& track, const Slider& slider, const platform::Affine& toPixels)
{
    constexpr float kRestAlpha = 0.3f;
    const float value = slider.NormalizedValue();
    Color rest = track.color;
    rest.a *= kRestAlpha;
    // Order matters: the faint track goes down first, the part up to the value covers it in full
    // colour, and the handle comes last, on top of both.
    DrawImage(track, toPixels, rest, track.fillAmount);
    DrawImage(track, toPixels, track.color, track.fillAmount * value);
    // The handle: a white disc a little taller than the track, centred on the value.
    static const SpritePtr handle = MakeDisc();
    // A track 20 high gets a handle 48 across; the floor of 20 keeps the handle of a thin track
    // visible.
    const float diameter = std::max(2.4f * track.size.y, 20.0f);
    // Value 0 puts the handle's centre on the left edge and 1 on the right; on a track 200 wide,
    // 0.75 gives x = 50.
    const float x = (value - 0.5f) * track.size.x;
    const float texels = handle->rect.width;
    m_quads.Sprite(
        *handle,
        toPixels * platform::Affine{diameter / texels, 0.0f, 0.0f, -diameter / texels, x - diameter / 2, diameter / 2},
        Color::White(), 1.0f, nullptr);
}

void WidgetDrawer::DrawImage(const Image& image, const platform::Affine& toPixels, Color tint, float fill)
{
    float w = image.size.x, h = image.size.y;
    // Negated comparisons also turn away NaN, and they keep the division by h below from meeting
    // zero.
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    const Sprite* sprite = image.sprite && image.sprite->texture ? image.sprite.get() : nullptr;
    // Without a usable sprite the box is filled with the plain tint. This also keeps zero sizes
    // out of the divisions below.
    if (!sprite || !(sprite->rect.width > 0.0f) || !(sprite->rect.height > 0.0f)) {
        m_quads.Solid(w, h, toPixels * platform::Affine{1.0f, 0.0f, 0.0f, -1.0f, -w / 2, h / 2}, tint,
                      fill * image.fillAmount, &image.Owner());
        return;
    }
    const float texW = sprite->rect.width, texH = sprite->rect.height;
    if (image.preserveAspect) {
        // Shrinks the side that is too long, so the art fits inside the box and stays centred:
        // square art in a 200x100 box draws at 100x100.
        const float aspect = texW / texH;
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
    }
    // Maps texel (0, 0) to the top left corner. For a 50x50 sprite in a 200x100 box, texel (50,
    // 50) lands on (100, -50), the bottom right.
    const platform::Affine rectToLocal{w / texW, 0.0f, 0.0f, -h / texH, -w / 2, h / 2};
    m_quads.Sprite(*sprite, toPixels * rectToLocal, tint, fill * image.fillAmount, &image.Owner());
}

void WidgetDrawer::DrawText(const TextRequest& request, const platform::Affine& toPixels)
{
    if (request.text.empty() || !(request.size.x > 0.0f) || !(request.size.y > 0.0f)) return;
    // The root of the determinant is the mean scale of both axes; its sign is dropped because a
    // flip makes it negative.
    const float scale = std::sqrt(std::fabs(toPixels.Determinant()));
    if (!(scale > 0.0f) || !(m_unitScale > 0.0f)) return;
    // Only the scale relative to m_unitScale is stepped. A widget drawn at just that scale has
    // ratio 1, so its texels match pixels one to one and Snapped can act.
    const float rasterScale = m_unitScale * QuantisedScale(scale / m_unitScale);
    platform::TextStyle style;
    style.fontFamily = FontFamiliesFor(*request.font);
    style.sizePx = request.fontSize * rasterScale;
    style.boxWidth = static_cast<int>(std::ceil(request.size.x * rasterScale));
    style.boxHeight = static_cast<int>(std::ceil(request.size.y * rasterScale));
    Color tint = request.color;
    const bool outlined = request.outlineWidth > 0.0f && request.outlineColor.a > 0.0f;
    if (outlined) {
        style.outline = {request.outlineColor.r, request.outlineColor.g, request.outlineColor.b,
                         request.outlineColor.a};
        style.outlineWidthPx = request.outlineWidth * rasterScale;
    }
    if (request.bakesColour || outlined) {
        // The baked colour is opaque and the text's alpha goes into the tint, so alpha is not
        // applied twice and a fade leaves the style unchanged. The outline fades along with the
        // text.
        style.colour = {request.color.r, request.color.g, request.color.b, 1.0f};
        tint = {1.0f, 1.0f, 1.0f, request.color.a};
    }
    // The cache keeps the image alive until its end of frame, after the frame is drawn.
    auto image = m_text.Get(request.text, request.isMarkup, style);
    if (!image) return;
    // Whether the text has colours of its own is known only from the rendered image, so such text
    // is requested a second time with the new style.
    bool bakesColour = request.bakesColour || outlined;
    if (!bakesColour && image->ownColours) {
        // Colour glyphs would be lost in a mask, so the text colour is baked in beside them.
        bakesColour = true;
        style.colour = {request.color.r, request.color.g, request.color.b, 1.0f};
        tint = {1.0f, 1.0f, 1.0f, request.color.a};
        image = m_text.Get(request.text, request.isMarkup, style);
        if (!image) return;
    }
    const float inv = 1.0f / rasterScale;
    // Undoes the raster scale and centres the image: 200 texels at raster scale 2 span 100 units,
    // from -50 to 50. The image's own size is used, not the box's.
    const platform::Affine texelToLocal{inv, 0.0f, 0.0f, -inv, -0.5f * image->width * inv, 0.5f * image->height * inv};
    m_quads.Image(*image, Snapped(toPixels * texelToLocal), tint, !bakesColour);
}

} // namespace zorvane::engine
