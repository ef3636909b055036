/*
 * Eases the local scale towards restScale between beats and sends it to beatScale through a
 * routine on each beat.
 */
#include "zorvane/beat/AudioAsyncScale.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void AudioAsyncScale::OnUpdate()
{
    AudioSyncer::OnUpdate();
    // Overwrites bias on every update while a slider is set: a value of 25 gives 15.
    if (beatSlider) bias = 40.0f - beatSlider->Value();
    // Leaves the scale to MoveToScale during a beat.
    if (m_isBeat) return;
    Owner().SetLocalScale(engine::Lerp(Owner().LocalScale(), restScale, RestFraction()));
}

void AudioAsyncScale::OnBeat()
{
    AudioSyncer::OnBeat();
    RestartBeatRoutine("MoveToScale", MoveToScale(beatScale));
}

engine::Routine AudioAsyncScale::MoveToScale(engine::Vec3 _target)
{
    return MoveTowards(
        _target, [this] { return Owner().LocalScale(); }, [this](engine::Vec3 v) { Owner().SetLocalScale(v); });
}

void AudioAsyncScale::Reflect()
{
    engine::Registry::Define<AudioAsyncScale>("AudioAsyncScale")
        .Base<AudioSyncer>()
        .Field("beatScale", &AudioAsyncScale::beatScale)
        .Field("restScale", &AudioAsyncScale::restScale)
        .Field("beatSlider", &AudioAsyncScale::beatSlider);
}

} // namespace zorvane
