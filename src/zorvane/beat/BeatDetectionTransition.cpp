/*
 * Keeps the latest spectrum level in the inherited particleSpeed and maintains the static Instance
 * pointer.
 */
#include "zorvane/beat/BeatDetectionTransition.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

BeatDetectionTransition* BeatDetectionTransition::Instance = nullptr;

BeatDetectionTransition::~BeatDetectionTransition()
{
    // Clears the pointer only if no later instance has taken it over.
    if (Instance == this) Instance = nullptr;
}

void BeatDetectionTransition::onSpectrum(std::span<const float> spectrum)
{
    // The last band's level is what remains after the loop.
    for (float s : spectrum) {
        particleSpeed = s;
        engine::Debug::Log("Spectrum!!!");
    }
}

void BeatDetectionTransition::Reflect()
{
    engine::Registry::Define<BeatDetectionTransition>("BeatDetectionTransition")
        .Base<BeatSpeedListener>()
        .Field("beatSlider", &BeatDetectionTransition::beatSlider);
}

} // namespace zorvane
