/*
 * Samples the mixer's spectrum once a frame and shares its lowest bin through one static value,
 * which AudioSyncer::OnUpdate compares with the bias of each syncer it runs for.
 */
#include "zorvane/beat/AudioSpectrum.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

float AudioSpectrum::s_spectrumValue = 0.0f;

void AudioSpectrum::Start()
{
    m_audioSpectrum.assign(128, 0.0f);
}

void AudioSpectrum::Update()
{
    if (m_audioSpectrum.empty()) return;
    engine::AudioMixer::Current().GetSpectrumData(m_audioSpectrum, 0, engine::FftWindow::Hamming);
    s_spectrumValue = m_audioSpectrum[0] * 100.0f;
}

void AudioSpectrum::Reflect()
{
    engine::Registry::Define<AudioSpectrum>("AudioSpectrum");
}

} // namespace zorvane
