#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

namespace zorvane::engine {

// A label that understands colour tags such as <color=#ff0000>red</color> unless told to
// ignore them, shaped by Pango when drawn.
class RichText final : public Component {
public:
    static void Reflect();
    std::string text;
    Color color = Color::White();
    bool ignoreColorTags = false;
    std::string font = "Sans";
    float fontSize = 36.0f;
    Vec2 size{400.0f, 80.0f};
    // A band of this colour and width (canvas units) around every glyph, under it: text on art
    // stays readable whatever the art is. No outline while the width is 0 or the colour clear.
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;

    // Lets an event show a text, as an input field's change event does.
    void SetText(const std::string& newText) { text = newText; }
};

} // namespace zorvane::engine
