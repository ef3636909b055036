/*
 * Stretches the object's height with each band of a spectrum event and keeps the last band as the
 * speed.
 */
#include "zorvane/beat/HoliBeatDetection.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

HoliBeatDetection* HoliBeatDetection::Instance = nullptr;

HoliBeatDetection::~HoliBeatDetection()
{
    if (Instance == this) Instance = nullptr;
}

void HoliBeatDetection::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        // The width is read back unchanged; a band of 0.02 gives a height of 50 * 0.02 + 1 = 2,
        // and silence gives 1.
        Owner().SetLocalScale({Owner().LocalScale().x, 50.0f * s + 1.0f, 0.0f});
        engine::Debug::Log("Spectrum!!!");
    }
}

void HoliBeatDetection::Reflect()
{
    engine::Registry::Define<HoliBeatDetection>("HoliBeatDetection").Base<BeatSpeedListener>();
}

} // namespace zorvane
