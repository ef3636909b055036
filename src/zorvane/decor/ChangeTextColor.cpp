/*
 * Recolours rich-text labels by two routes. The yellow and white operations act on the label of
 * this object, taken at start, while ChangeColor looks up a named child at each call and turns
 * that child's label yellow.
 */
#include "zorvane/decor/ChangeTextColor.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {
namespace {

constexpr engine::Color kHighlightYellow = engine::Color::FromBytes(255, 208, 37, 255);

} // namespace

void ChangeTextColor::Start()
{
    // Replaces any label set from the scene with the one on this object, or with none.
    textLabel.Reset(GetComponent<engine::RichText>());
}

void ChangeTextColor::ChangeColorToYellow()
{
    Recolour(kHighlightYellow);
}

void ChangeTextColor::ChangeColorToWhite()
{
    Recolour(engine::Color::White());
}

void ChangeTextColor::Recolour(engine::Color color)
{
    // Also covers a call made before Start has filled the label.
    if (!textLabel) {
        engine::Debug::Log("ChangeTextColor: no rich-text label on '" + Owner().name + "'");
        return;
    }
    // Tags in the text would otherwise keep their own colours.
    textLabel->ignoreColorTags = true;
    textLabel->color = color;
}

void ChangeTextColor::ChangeColor()
{
    // Searched again at each call, so a child added or renamed later is found. A missing child is
    // skipped silently; a child without a label is logged.
    textChild.Reset(Owner().Find(textChildName));
    if (!textChild) return;
    engine::RichText* label = textChild->GetComponent<engine::RichText>();
    if (!label) {
        engine::Debug::Log("ChangeTextColor: child '" + textChildName + "' of '" + Owner().name +
                           "' has no rich-text label");
        return;
    }
    label->ignoreColorTags = true;
    label->color = kHighlightYellow;
    engine::Debug::Log("YYYYY");
}

void ChangeTextColor::Reflect()
{
    engine::Registry::Define<ChangeTextColor>("ChangeTextColor")
        .Field("textChild", &ChangeTextColor::textChild)
        .Field("textLabel", &ChangeTextColor::textLabel)
        .Field("textChildName", &ChangeTextColor::textChildName)
        .Op("ChangeColorToYellow", &ChangeTextColor::ChangeColorToYellow)
        .Op("ChangeColorToWhite", &ChangeTextColor::ChangeColorToWhite)
        .Op("ChangeColor", &ChangeTextColor::ChangeColor);
}

} // namespace zorvane
