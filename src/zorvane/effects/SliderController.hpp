#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// A label showing a slider's value with two decimals.
class SliderController : public engine::Behaviour {
public:
    engine::Ref<engine::Label> ValueText; // the label on its own object, taken when first run

    void Start() override;
    void OnSliderValueChanged(float value);

    static void Reflect();
};

} // namespace zorvane
