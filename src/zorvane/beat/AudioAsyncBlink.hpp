#pragma once

#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/AudioSyncer.hpp"

namespace zorvane {

// Moves the amount of its gray-scale effect on beats; its threshold follows the beat slider.
class AudioAsyncBlink : public AudioSyncer {
public:
    float restfillValue = 0.0f;
    float beatfillValue = 0.0f;
    engine::Ref<engine::Slider> beatSlider;

    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToFill(float _target);
};

} // namespace zorvane
