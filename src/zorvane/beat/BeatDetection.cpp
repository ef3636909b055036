/*
 * Reacts to the detector's two events: a beat may start a shake, and a spectrum event updates
 * particleSpeed. The beat mode comes from EffectsController, which may be absent, and other code
 * reaches this listener through the static Instance.
 */
#include "zorvane/beat/BeatDetection.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/effects/EffectsController.hpp"
#include "zorvane/effects/ShakeTween.hpp"

namespace zorvane {

BeatDetection* BeatDetection::Instance = nullptr;

BeatDetection::~BeatDetection()
{
    // A later Awake may have pointed Instance at another listener, so only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

void BeatDetection::OnEnable()
{
    const EffectsController* effects = EffectsController::Instance;
    // This is a copy taken on enabling; it does not follow later changes of the mode.
    currentEffect = effects && effects->selectedBeat ? *effects->selectedBeat : std::string();
    engine::Debug::Log("Enabled!!!   1" + currentEffect);
}

void BeatDetection::OnDisable()
{
    currentEffect.clear();
}

void BeatDetection::onSpectrum(std::span<const float> spectrum)
{
    // Every band overwrites the one before, so the highest band's average is what remains.
    for (const float average : spectrum) particleSpeed = average;
}

void BeatDetection::onOnbeatDetected()
{
    const EffectsController* effects = EffectsController::Instance;
    // The mode is read from the controller at each beat, not from currentEffect, so a change made
    // while enabled takes effect at the next beat.
    if (!effects || effects->selectedBeat != "vibration") return;
    if (ShakeTween::Instance) ShakeTween::Instance->StartToShake();
}

void BeatDetection::Reflect()
{
    engine::Registry::Define<BeatDetection>("BeatDetection")
        .Field("beatSpeed", &BeatDetection::beatSpeed)
        .Field("particleSpeed", &BeatDetection::particleSpeed)
        .Field("beatSlider", &BeatDetection::beatSlider)
        .Field("particleSlider", &BeatDetection::particleSlider)
        .Field("currentEffect", &BeatDetection::currentEffect)
        .Op("onOnbeatDetected", &BeatDetection::onOnbeatDetected);
}

} // namespace zorvane
