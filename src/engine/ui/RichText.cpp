/*
 * Registers the rich-text label by name: its public data members are entered as fields, and
 * SetText as an operation that takes the new text as its one argument.
 */
#include "engine/ui/RichText.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void RichText::Reflect()
{
    Registry::Define<RichText>("RichText")
        .Field("text", &RichText::text)
        .Field("color", &RichText::color)
        .Field("ignoreColorTags", &RichText::ignoreColorTags)
        .Field("font", &RichText::font)
        .Field("fontSize", &RichText::fontSize)
        .Field("size", &RichText::size)
        .Field("outlineColor", &RichText::outlineColor)
        .Field("outlineWidth", &RichText::outlineWidth)
        .Op("SetText", &RichText::SetText);
}

} // namespace zorvane::engine
