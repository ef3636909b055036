#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Sprite.hpp"

#include <string>

namespace zorvane::engine {

// UI widgets are data that the renderer draws; sizes are in canvas units.

class Image final : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    float fillAmount = 1.0f; // horizontal fill from the left, 0..1
    Vec2 size{100.0f, 100.0f};
    bool preserveAspect = false;
};

// A label that understands colour tags such as <color=#ff0000>red</color> unless told to
// ignore them, shaped by Pango when drawn.
class RichText final : public Component {
public:
    std::string text;
    Color color = Color::White();
    bool ignoreColorTags = false;
    std::string font = "Sans";
    float fontSize = 36.0f;
    Vec2 size{400.0f, 80.0f};

    // Lets an event show a text, as an input field's change event does.
    void SetText(const std::string& newText) { text = newText; }
};

// A plain label: its text is drawn as it stands.
class Label final : public Component {
public:
    std::string text;
    Color color = Color::White();
    std::string font = "Sans";
    float fontSize = 32.0f;
    Vec2 size{400.0f, 60.0f};
};

class InputField final : public Component {
public:
    // The limit refuses typed input past it; it never shortens the text already there.
    void SetCharacterLimit(int limit) { m_characterLimit = limit; }
    [[nodiscard]] int CharacterLimit() const { return m_characterLimit; }
    [[nodiscard]] const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // Typed characters (UTF-8) are appended one code point at a time up to the limit.
    void Type(const std::string& typed);

    Event<std::string> onValueChanged;

private:
    std::string m_text;
    int m_characterLimit = 0; // 0: no limit
};

class Slider final : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Event<float> onValueChanged;

    float value = 0.0f; // the scene's starting value; change it through SetValue

    [[nodiscard]] float Value() const { return value; }
    // Clamped to the range; the event fires only when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
};

class Button final : public Component {
public:
    Event<> onClick;
    bool interactable = true;
    void Click()
    {
        if (interactable && Enabled()) onClick.Invoke();
    }
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
public:
    Vec2 referenceResolution{720.0f, 1280.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0 matches the width, 1 the height
    // Canvas units per screen pixel for a screen of that size.
    [[nodiscard]] float ScaleFactor(float screenWidth, float screenHeight) const;
};

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera final : public Component {
public:
    float orthographicSize = 6.4f;     // half the view height in world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport in normalised screen units
    Color backgroundColor = Color::Black();
    CameraClear clearFlags = CameraClear::SolidColor;
    int depth = 0;
    bool isMain = false;
};

void RegisterWidgetTypes();

} // namespace zorvane::engine
