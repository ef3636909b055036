#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// Two buttons that show and hide the speed and beat slider panels, switching their pictures.
class SeekbarController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> speedSlider;
    engine::Ref<engine::GameObject> beatsSlider;
    engine::Ref<engine::Image> speedBtnImage;
    engine::Ref<engine::Image> beatBtnImage;
    engine::SpritePtr activeSpeedSprite;
    engine::SpritePtr notActiveSpeedSprite;
    engine::SpritePtr activeBeatsSprite;
    engine::SpritePtr notActiveBeatsSprite;

    void OpenCloseSpeed();
    void OpenCloseBeats();

    static void Reflect();
};

} // namespace zorvane
