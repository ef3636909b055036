#include "zorvane/launch/LaunchTypes.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void RegisterLaunchTypes()
{
}

} // namespace zorvane
