#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>

namespace zorvane {

// A button that cycles the overlay picture (and its own picture) through three sprites.
class OverlayController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> overlayImage;
    engine::Ref<engine::GameObject> overlayButton;
    engine::SpritePtr overlay1, overlay2, overlay3;
    engine::SpritePtr overlayBtn1, overlayBtn2, overlayBtn3;

    void Start() override;
    void ChangeOverlay();

    static void Reflect();

private:
    int32_t overlaytype = 0;
    engine::Ref<engine::Image> overlayImage1;
    engine::Ref<engine::Image> overlayBtnImage;
};

} // namespace zorvane
