#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/render/QuadEmitter.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/raster/TextCache.hpp"

#include <string>

namespace zorvane::engine {

// Draws the widgets of one object (image, rich-text label, plain label), each a rectangle
// of its size centred on the object's origin. A slider's image is its track: the part up to the
// value in the image's colour, the rest faint, and a round handle at the value.
class WidgetDrawer {
public:
    // `unitScale`: pixels per canvas unit at the canvas root; text is rasterised at it so
    // that labels at rest map texel to pixel.
    WidgetDrawer(QuadEmitter& quads, platform::TextCache& text, float unitScale)
        : m_quads(quads),
          m_text(text),
          m_unitScale(unitScale)
    {}

    // `toPixels` maps the object's local canvas units (y up) to frame pixels.
    void Draw(const GameObject& object, const platform::Affine& toPixels);

private:
    struct TextRequest {
        std::string text;
        bool isMarkup = false;
        bool bakesColour = false; // spans carry their own colours, so the base colour is baked in
        const std::string* font = nullptr;
        float fontSize = 0.0f;
        Vec2 size;
        Color color;
        Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
        float outlineWidth = 0.0f;
    };
    void DrawImage(const Image& image, const platform::Affine& toPixels)
    {
        DrawImage(image, toPixels, image.color, 1.0f);
    }
    void DrawImage(const Image& image, const platform::Affine& toPixels, Color tint, float fill);
    void DrawSlider(const Image& track, const Slider& slider, const platform::Affine& toPixels);
    void DrawFieldText(const InputField& field, const platform::Affine& toPixels);
    void DrawText(const TextRequest& request, const platform::Affine& toPixels);

    QuadEmitter& m_quads;
    platform::TextCache& m_text;
    float m_unitScale;
};

// The label's font with the families that cover Latin and Devanagari behind it.
[[nodiscard]] std::string FontFamiliesFor(const std::string& font);

} // namespace zorvane::engine
