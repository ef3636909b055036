/*
 * Turns the shared spectrum level into beats and supplies the timing that derived syncers build
 * on. Overrides call the base first, so m_isBeat is current when they test it.
 */
#include "zorvane/beat/AudioSyncer.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "zorvane/beat/AudioSpectrum.hpp"

namespace zorvane {

void AudioSyncer::OnBeat()
{
    m_timer = 0.0f;
    m_isBeat = true;
}

void AudioSyncer::OnUpdate()
{
    m_previousAudioValue = m_audioValue;
    m_audioValue = AudioSpectrum::spectrumValue();
    // With bias 5, a fall from 6 to 4 is a beat here and a rise from 4 to 6 is one below; a level
    // of exactly 5 counts as below.
    if (m_previousAudioValue > bias && m_audioValue <= bias && m_timer > timeStep) OnBeat();
    if (m_previousAudioValue <= bias && m_audioValue > bias && m_timer > timeStep) OnBeat();
    m_timer += engine::Time::DeltaTime();
}

void AudioSyncer::RestartBeatRoutine(const char* name, engine::Routine routine)
{
    // The old routine stops first, so two moves never write the same value.
    StopRoutine(name);
    StartRoutine(std::move(routine), name);
}

float AudioSyncer::RestFraction() const
{
    return restSmoothTime * engine::Time::DeltaTime();
}

void AudioSyncer::Reflect()
{
    engine::Registry::Define<AudioSyncer>("AudioSyncer")
        .Field("bias", &AudioSyncer::bias)
        .Field("timeStep", &AudioSyncer::timeStep)
        .Field("timeToBeat", &AudioSyncer::timeToBeat)
        .Field("restSmoothTime", &AudioSyncer::restSmoothTime);
}

} // namespace zorvane
