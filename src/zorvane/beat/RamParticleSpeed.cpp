/*
 * Scales the object's width and height together with each band of a spectrum event and keeps the
 * last band as the speed.
 */
#include "zorvane/beat/RamParticleSpeed.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

RamParticleSpeed* RamParticleSpeed::Instance = nullptr;

RamParticleSpeed::~RamParticleSpeed()
{
    if (Instance == this) Instance = nullptr;
}

void RamParticleSpeed::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        // The 1 is the resting size, so a band of 0.04 gives 3 on both axes and a silent one gives
        // 1.
        Owner().SetLocalScale({50.0f * s + 1.0f, 50.0f * s + 1.0f, 0.0f});
        engine::Debug::Log("Spectrum!!!");
    }
}

void RamParticleSpeed::Reflect()
{
    engine::Registry::Define<RamParticleSpeed>("RamParticleSpeed")
        .Base<BeatSpeedListener>()
        .Field("beatSlider", &RamParticleSpeed::beatSlider);
}

} // namespace zorvane
