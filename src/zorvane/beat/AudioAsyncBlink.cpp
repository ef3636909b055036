/*
 * Eases the effect amount towards restfillValue between beats and drives it to beatfillValue
 * through a routine on each beat.
 */
#include "zorvane/beat/AudioAsyncBlink.hpp"

#include "engine/core/Registry.hpp"
#include "engine/render/GrayscaleAmount.hpp"

namespace zorvane {

using engine::GrayscaleAmount;

void AudioAsyncBlink::OnUpdate()
{
    AudioSyncer::OnUpdate();
    // A higher slider means a lower bias: 30 gives 10, and 35 gives 5. Without a slider, bias
    // keeps its value.
    if (beatSlider) bias = 40.0f - beatSlider->Value();
    // Easing back now would pull against the running MoveToFill.
    if (m_isBeat) return;
    // The effect comes and goes with the effect choice, so it is looked up at each use.
    if (auto* effect = FindInterface<GrayscaleAmount>(Owner()))
        effect->SetEffectAmount(engine::Lerp(effect->GetEffectAmount(), restfillValue, RestFraction()));
}

void AudioAsyncBlink::OnBeat()
{
    AudioSyncer::OnBeat();
    RestartBeatRoutine("MoveToFill", MoveToFill(beatfillValue));
}

engine::Routine AudioAsyncBlink::MoveToFill(float _target)
{
    return MoveTowards(
        _target,
        [this, _target] {
            const auto* effect = FindInterface<GrayscaleAmount>(Owner());
            // With no effect the amount reads as already at the target, leaving no distance to
            // move.
            return effect ? effect->GetEffectAmount() : _target;
        },
        [this](float v) {
            if (auto* effect = FindInterface<GrayscaleAmount>(Owner())) effect->SetEffectAmount(v);
        });
}

void AudioAsyncBlink::Reflect()
{
    engine::Registry::Define<AudioAsyncBlink>("AudioAsyncBlink")
        .Base<AudioSyncer>()
        .Field("restfillValue", &AudioAsyncBlink::restfillValue)
        .Field("beatfillValue", &AudioAsyncBlink::beatfillValue)
        .Field("beatSlider", &AudioAsyncBlink::beatSlider);
}

} // namespace zorvane
