/*
 * Two writers take turns on an image's fill amount: a beat starts a routine that moves it to the
 * beat fill, and OnUpdate eases it back to rest otherwise. The base's m_isBeat decides whose turn
 * it is.
 */
#include "zorvane/beat/AudioSyncBar.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

void AudioSyncBar::OnUpdate()
{
    AudioSyncer::OnUpdate();
    // The base update may have raised a beat just now; its routine then owns the fill until it
    // clears m_isBeat.
    if (m_isBeat) return;
    if (auto* image = GetComponent<engine::Image>())
        image->fillAmount = engine::Lerp(image->fillAmount, restfillValue, RestFraction());
}

void AudioSyncBar::OnBeat()
{
    AudioSyncer::OnBeat();
    RestartBeatRoutine("MoveToFill", MoveToFill(beatfillValue));
}

engine::Routine AudioSyncBar::MoveToFill(float _target)
{
    // The widget is looked up at every step; without one the move has nothing to do.
    return MoveTowards(
        _target,
        [this, _target] {
            const auto* image = GetComponent<engine::Image>();
            return image ? image->fillAmount : _target;
        },
        [this](float v) {
            if (auto* image = GetComponent<engine::Image>()) image->fillAmount = v;
        });
}

void AudioSyncBar::Reflect()
{
    engine::Registry::Define<AudioSyncBar>("AudioSyncBar")
        .Base<AudioSyncer>()
        .Field("restfillValue", &AudioSyncBar::restfillValue)
        .Field("beatfillValue", &AudioSyncBar::beatfillValue);
}

} // namespace zorvane
