/*
 * Registers the button with its click event and interactable flag under their field names.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

void Button::Reflect()
{
    Registry::Define<Button>("Button").Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
}

} // namespace zorvane::engine
