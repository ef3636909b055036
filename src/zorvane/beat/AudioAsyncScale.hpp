#pragma once

#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/AudioSyncer.hpp"

namespace zorvane {

// Moves its object's local scale on beats; its threshold follows the beat slider.
class AudioAsyncScale : public AudioSyncer {
public:
    engine::Vec3 beatScale;
    engine::Vec3 restScale;
    engine::Ref<engine::Slider> beatSlider;

    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToScale(engine::Vec3 _target);
};

} // namespace zorvane
