#include "zorvane/particles/ParticleThemeTypes.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void RegisterParticleThemeTypes()
{
}

} // namespace zorvane
