#include "zorvane/themes/ThemeTypes.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void RegisterThemeTypes()
{
}

} // namespace zorvane
