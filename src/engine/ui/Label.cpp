/*
 * Registers the label's text, colour, font and sizes under the names by which scene data sets
 * them.
 */
#include "engine/ui/Label.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void Label::Reflect()
{
    Registry::Define<Label>("Label")
        .Field("text", &Label::text)
        .Field("color", &Label::color)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("size", &Label::size);
}

} // namespace zorvane::engine
