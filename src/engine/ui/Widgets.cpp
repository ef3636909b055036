#include "engine/ui/Widgets.hpp"

#include "engine/core/Registry.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

size_t CodePointCount(const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void InputField::Type(const std::string& typed)
{
    for (size_t i = 0; i < typed.size();) {
        size_t length = 1;
        while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80) ++length;
        if (m_characterLimit > 0 && CodePointCount(m_text) >= static_cast<size_t>(m_characterLimit)) break;
        m_text.append(typed, i, length);
        i += length;
    }
    onValueChanged.Invoke(m_text);
}

void Slider::SetValue(float newValue)
{
    const float clamped = std::clamp(newValue, minValue, maxValue);
    if (clamped == value) return;
    value = clamped;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue)
{
    value = std::clamp(newValue, minValue, maxValue);
}

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const
{
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    case ScreenMatchMode::Shrink:
        return std::max(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    return std::exp2(LerpUnclamped(logWidth, logHeight, matchWidthOrHeight));
}

template <>
struct FieldCodec<ScreenMatchMode> {
    static bool Read(const nlohmann::json& j, ScreenMatchMode& out, SceneContext&)
    {
        if (!j.is_string()) return false;
        const auto s = j.get<std::string>();
        if (s == "MatchWidthOrHeight") out = ScreenMatchMode::MatchWidthOrHeight;
        else if (s == "Expand") out = ScreenMatchMode::Expand;
        else if (s == "Shrink") out = ScreenMatchMode::Shrink;
        else return false;
        return true;
    }
};

template <>
struct FieldCodec<CameraClear> {
    static bool Read(const nlohmann::json& j, CameraClear& out, SceneContext&)
    {
        if (!j.is_string()) return false;
        const auto s = j.get<std::string>();
        if (s == "SolidColor") out = CameraClear::SolidColor;
        else if (s == "Depth") out = CameraClear::Depth;
        else if (s == "Nothing") out = CameraClear::Nothing;
        else return false;
        return true;
    }
};

template <>
struct FieldCodec<RenderMode> {
    static bool Read(const nlohmann::json& j, RenderMode& out, SceneContext&)
    {
        if (!j.is_string()) return false;
        const auto s = j.get<std::string>();
        if (s == "ScreenSpaceOverlay") out = RenderMode::ScreenSpaceOverlay;
        else if (s == "ScreenSpaceCamera") out = RenderMode::ScreenSpaceCamera;
        else if (s == "WorldSpace") out = RenderMode::WorldSpace;
        else return false;
        return true;
    }
};

void RegisterWidgetTypes()
{
    Registry::Define<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("size", &Image::size)
        .Field("preserveAspect", &Image::preserveAspect);
    Registry::Define<RichText>("RichText")
        .Field("text", &RichText::text)
        .Field("color", &RichText::color)
        .Field("ignoreColorTags", &RichText::ignoreColorTags)
        .Field("font", &RichText::font)
        .Field("fontSize", &RichText::fontSize)
        .Field("size", &RichText::size)
        .Op("SetText", &RichText::SetText);
    Registry::Define<Label>("Label")
        .Field("text", &Label::text)
        .Field("color", &Label::color)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("size", &Label::size);
    Registry::Define<InputField>("InputField").Field("onValueChanged", &InputField::onValueChanged);
    Registry::Define<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue);
    Registry::Define<Button>("Button").Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
    Registry::Define<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder);
    Registry::Define<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    Registry::Define<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("isMain", &Camera::isMain);
}

} // namespace zorvane::engine
