#include "zorvane/themes/ThemeTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/themes/ThemeController.hpp"

namespace zorvane {

void RegisterThemeTypes()
{
    ThemeController::Reflect();
}

} // namespace zorvane
