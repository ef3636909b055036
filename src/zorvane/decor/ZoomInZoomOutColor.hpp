#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/SequenceHandle.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// One pass over five images in turn: each zooms to 1.1 and back, most flash a colour.
class ZoomInZoomOutColor : public engine::Behaviour {
public:
    static void Reflect();
    engine::SequenceHandle sequence; // the running pass; not set from the scene
    engine::Ref<engine::Image> addImage;
    engine::Ref<engine::Image> particles;
    engine::Ref<engine::Image> effects;
    engine::Ref<engine::Image> intoSlide;
    engine::Ref<engine::Image> text;

    void Start() override;
};

} // namespace zorvane
