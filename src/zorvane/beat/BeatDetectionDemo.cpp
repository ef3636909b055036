/*
 * Logs each beat and sets the object's height from the spectrum.
 */
#include "zorvane/beat/BeatDetectionDemo.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

void BeatDetectionDemo::onOnbeatDetected()
{
    engine::Debug::Log("Beat!!!");
}

void BeatDetectionDemo::onSpectrum(std::span<const float> spectrum)
{
    // Each band overwrites the scale, so the last one stays: a final level of 0.5 with
    // beatAccerlator 10 leaves a height of 5.
    for (float s : spectrum) Owner().SetLocalScale({1.0f, s * static_cast<float>(beatAccerlator), 0.0f});
}

void BeatDetectionDemo::Reflect()
{
    engine::Registry::Define<BeatDetectionDemo>("BeatDetectionDemo")
        .Field("beatAccerlator", &BeatDetectionDemo::beatAccerlator);
}

} // namespace zorvane
