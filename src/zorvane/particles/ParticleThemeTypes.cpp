/*
 * Registers the particle theme types with the engine by calling the Reflect method of each in
 * turn.
 */
#include "zorvane/particles/ParticleThemeTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/particles/ParticleCategoryController.hpp"
#include "zorvane/particles/ParticleSpeedController.hpp"
#include "zorvane/particles/ParticleSpeedController1.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"

namespace zorvane {

void RegisterParticleThemeTypes()
{
    ParticlesThemeController::Reflect();
    ParticleCategoryController::Reflect();
    ParticleText::Reflect();
    ParticleTextController::Reflect();
    // ParticleSpeedController names this type as its base in its own definition, so the base is
    // registered first.
    ParticleSpeedController1::Reflect();
    ParticleSpeedController::Reflect();
}

} // namespace zorvane
