/*
 * Tints an image on beats and lets it drift back to the rest colour. Each beat picks one target
 * from beatColors and hands it to a restartable routine; OnUpdate eases the colour only while
 * m_isBeat is false.
 */
#include "zorvane/beat/AudioSyncColor.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

void AudioSyncColor::Start()
{
    m_img.Reset(GetComponent<engine::Image>());
}

void AudioSyncColor::OnUpdate()
{
    AudioSyncer::OnUpdate();
    if (m_isBeat || !m_img) return;
    m_img->color = engine::Lerp(m_img->color, restColor, RestFraction());
}

void AudioSyncColor::OnBeat()
{
    AudioSyncer::OnBeat();
    RestartBeatRoutine("MoveToColor", MoveToColor(RandomColor()));
}

engine::Color AudioSyncColor::RandomColor()
{
    // With no colours listed the beat target is white, and m_randomIndx keeps its previous value.
    if (beatColors.empty()) return engine::Color::White();
    m_randomIndx = engine::Random::Range(0, static_cast<int>(beatColors.size()));
    return beatColors[static_cast<size_t>(m_randomIndx)];
}

engine::Routine AudioSyncColor::MoveToColor(engine::Color _target)
{
    // Without an image the getter returns the target, so the routine ends at its first step.
    return MoveTowards(
        _target, [this, _target] { return m_img ? m_img->color : _target; },
        [this](engine::Color c) {
            if (m_img) m_img->color = c;
        });
}

void AudioSyncColor::Reflect()
{
    engine::Registry::Define<AudioSyncColor>("AudioSyncColor")
        .Base<AudioSyncer>()
        .Field("beatColors", &AudioSyncColor::beatColors)
        .Field("restColor", &AudioSyncColor::restColor);
}

} // namespace zorvane
