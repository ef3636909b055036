#include "zorvane/beat/ThemeListeners.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

#include <cmath>

namespace zorvane {

using engine::Debug;
using engine::Registry;
using engine::Vec3;

BeatDetectionTransition* BeatDetectionTransition::Instance = nullptr;
HoliBeatDetection* HoliBeatDetection::Instance = nullptr;
NavratriBeatDetection* NavratriBeatDetection::Instance = nullptr;
RamParticleSpeed* RamParticleSpeed::Instance = nullptr;

BeatDetectionTransition::~BeatDetectionTransition()
{
    if (Instance == this) Instance = nullptr;
}
HoliBeatDetection::~HoliBeatDetection()
{
    if (Instance == this) Instance = nullptr;
}
NavratriBeatDetection::~NavratriBeatDetection()
{
    if (Instance == this) Instance = nullptr;
}
RamParticleSpeed::~RamParticleSpeed()
{
    if (Instance == this) Instance = nullptr;
}

void BeatDetectionDemo::onOnbeatDetected()
{
    Debug::Log("Beat!!!");
}

void BeatDetectionDemo::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) Owner().SetLocalScale({1.0f, s * static_cast<float>(beatAccerlator), 0.0f});
}

void BeatDetectionTransition::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        Debug::Log("Spectrum!!!");
    }
}

void HoliBeatDetection::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        Owner().SetLocalScale({Owner().LocalScale().x, 50.0f * s + 1.0f, 0.0f});
        Debug::Log("Spectrum!!!");
    }
}

void NavratriBeatDetection::OnSubscribe()
{
    image.Reset(GetComponent<engine::Image>());
}

void NavratriBeatDetection::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        image.Reset(GetComponent<engine::Image>());
        if (!image) continue;
        // Not clamped: a band above 1/999 gives an alpha above 1.
        image->color.a = 999.0f * s;
        Debug::Log("Navratri " + engine::FormatFloat(image->color.a));
    }
}

void RamParticleSpeed::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        Owner().SetLocalScale({50.0f * s + 1.0f, 50.0f * s + 1.0f, 0.0f});
        Debug::Log("Spectrum!!!");
    }
}

void BarVisualizer::Start()
{
    startScale = Owner().LocalScale();
}

void BarVisualizer::Update()
{
    m_samples.resize(static_cast<size_t>(std::max(detail, 0)));
    engine::AudioMixer::Current().GetOutputData(m_samples, 0);
    float sum = 0.0f;
    for (float v : m_samples) sum += std::fabs(v);
    Debug::Log("GYOTO");
    Owner().SetLocalScale({minValue, sum * amplitude + startScale.y, minValue});
}

void RegisterListenerTypes()
{
    Registry::Define<BeatDetectionDemo>("BeatDetectionDemo")
        .Field("beatAccerlator", &BeatDetectionDemo::beatAccerlator);
    Registry::Define<BeatDetectionTransition>("BeatDetectionTransition")
        .Field("beatSpeed", &BeatDetectionTransition::beatSpeed)
        .Field("particleSpeed", &BeatDetectionTransition::particleSpeed)
        .Field("beatSlider", &BeatDetectionTransition::beatSlider);
    Registry::Define<HoliBeatDetection>("HoliBeatDetection")
        .Field("beatSpeed", &HoliBeatDetection::beatSpeed)
        .Field("particleSpeed", &HoliBeatDetection::particleSpeed);
    Registry::Define<NavratriBeatDetection>("NavratriBeatDetection")
        .Field("beatSpeed", &NavratriBeatDetection::beatSpeed)
        .Field("particleSpeed", &NavratriBeatDetection::particleSpeed);
    Registry::Define<RamParticleSpeed>("RamParticleSpeed")
        .Field("beatSpeed", &RamParticleSpeed::beatSpeed)
        .Field("particleSpeed", &RamParticleSpeed::particleSpeed)
        .Field("beatSlider", &RamParticleSpeed::beatSlider);
    Registry::Define<BarVisualizer>("BarVisualizer")
        .Field("detail", &BarVisualizer::detail)
        .Field("minValue", &BarVisualizer::minValue)
        .Field("amplitude", &BarVisualizer::amplitude);
}

} // namespace zorvane
