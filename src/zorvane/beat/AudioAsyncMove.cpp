/*
 * Eases the local position towards restPosition between beats and sends it to beatPostion through
 * a routine on each beat.
 */
#include "zorvane/beat/AudioAsyncMove.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void AudioAsyncMove::OnUpdate()
{
    AudioSyncer::OnUpdate();
    // While the beat lasts, the routine alone sets the position; easing as well would pull it
    // back.
    if (m_isBeat) return;
    Owner().SetLocalPosition(engine::Lerp(Owner().LocalPosition(), restPosition, RestFraction()));
}

void AudioAsyncMove::OnBeat()
{
    AudioSyncer::OnBeat();
    RestartBeatRoutine("MoveToPosition", MoveToPosition(beatPostion));
}

engine::Routine AudioAsyncMove::MoveToPosition(engine::Vec3 _target)
{
    return MoveTowards(
        _target, [this] { return Owner().LocalPosition(); }, [this](engine::Vec3 v) { Owner().SetLocalPosition(v); });
}

void AudioAsyncMove::Reflect()
{
    engine::Registry::Define<AudioAsyncMove>("AudioAsyncMove")
        .Base<AudioSyncer>()
        .Field("beatPostion", &AudioAsyncMove::beatPostion)
        .Field("restPosition", &AudioAsyncMove::restPosition);
}

} // namespace zorvane
