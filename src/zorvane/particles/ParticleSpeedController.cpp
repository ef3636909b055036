/*
 * Recomputes the particle system's simulation speed on each update from the beat detector's
 * particle speed and slider, using the ps reference that the base class's Start fills.
 */
#include "zorvane/particles/ParticleSpeedController.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/beat/BeatDetection.hpp"

namespace zorvane {

void ParticleSpeedController::Update()
{
    const BeatDetection* beat = BeatDetection::Instance;
    if (!ps || !beat) return;
    // A missing slider adds nothing.
    const float slider = beat->particleSlider ? beat->particleSlider->Value() : 0.0f;
    ps->SetSimulationSpeed(beat->particleSpeed * kSimulationSpeedFactor + slider);
}

void ParticleSpeedController::Reflect()
{
    engine::Registry::Define<ParticleSpeedController>("ParticleSpeedController").Base<ParticleSpeedController1>();
}

} // namespace zorvane
