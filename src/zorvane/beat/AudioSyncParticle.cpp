/*
 * Speeds up or slows down a particle simulation on beats, reaching it through the SimulationSpeed
 * interface. Start finds the component, a beat launches the move to the beat speed, and OnUpdate
 * eases back to rest once the routine has cleared m_isBeat.
 */
#include "zorvane/beat/AudioSyncParticle.hpp"

#include "engine/core/Registry.hpp"
#include "engine/particles/SimulationSpeed.hpp"

namespace zorvane {

void AudioSyncParticle::Start()
{
    // The first component that implements the interface wins.
    for (const auto& c : Owner().Components())
        if (dynamic_cast<engine::SimulationSpeed*>(c.get())) {
            ps.Reset(c.get());
            break;
        }
}

engine::SimulationSpeed* AudioSyncParticle::Particles() const
{
    // The reference is held as a plain Component, so the interface is recovered by a cast at each
    // use; a null pointer casts to null.
    return dynamic_cast<engine::SimulationSpeed*>(ps.Get());
}

void AudioSyncParticle::OnUpdate()
{
    AudioSyncer::OnUpdate();
    if (m_isBeat) return;
    if (auto* particles = Particles())
        particles->SetSimulationSpeed(engine::Lerp(particles->GetSimulationSpeed(), restfillValue, RestFraction()));
}

void AudioSyncParticle::OnBeat()
{
    AudioSyncer::OnBeat();
    // The slider is read once per beat, so moving it later does not shift a running move:
    // beatfillValue 2 with the slider at 0.5 gives a target of 2.5.
    const float slider = particleSlider ? particleSlider->Value() : 0.0f;
    RestartBeatRoutine("MoveToFill", MoveToFill(beatfillValue + slider));
}

engine::Routine AudioSyncParticle::MoveToFill(float _target)
{
    return MoveTowards(
        _target,
        [this, _target] {
            const auto* particles = Particles();
            return particles ? particles->GetSimulationSpeed() : _target;
        },
        [this](float v) {
            if (auto* particles = Particles()) particles->SetSimulationSpeed(v);
        });
}

void AudioSyncParticle::Reflect()
{
    engine::Registry::Define<AudioSyncParticle>("AudioSyncParticle")
        .Base<AudioSyncer>()
        .Field("restfillValue", &AudioSyncParticle::restfillValue)
        .Field("beatfillValue", &AudioSyncParticle::beatfillValue)
        .Field("particleSlider", &AudioSyncParticle::particleSlider);
}

} // namespace zorvane
