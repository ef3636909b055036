/*
 * Pulses the object's local scale: a beat starts a move to beatScale, and while no beat is active
 * OnUpdate eases the scale toward restScale.
 */
#include "zorvane/beat/AudioSyncScale.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void AudioSyncScale::OnUpdate()
{
    AudioSyncer::OnUpdate();

    if (m_isBeat) return;
    Owner().SetLocalScale(engine::Lerp(Owner().LocalScale(), restScale, RestFraction()));
}

void AudioSyncScale::OnBeat()
{
    AudioSyncer::OnBeat();
    RestartBeatRoutine("MoveToScale", MoveToScale(beatScale));
}

engine::Routine AudioSyncScale::MoveToScale(engine::Vec3 _target)
{
    // Vectors arrive by squared distance, not exact equality, so the routine ends once the scale
    // is within about 0.00001 of the target.
    return MoveTowards(
        _target, [this] { return Owner().LocalScale(); }, [this](engine::Vec3 v) { Owner().SetLocalScale(v); });
}

void AudioSyncScale::Reflect()
{
    engine::Registry::Define<AudioSyncScale>("AudioSyncScale")
        .Base<AudioSyncer>()
        .Field("beatScale", &AudioSyncScale::beatScale)
        .Field("restScale", &AudioSyncScale::restScale);
}

} // namespace zorvane
