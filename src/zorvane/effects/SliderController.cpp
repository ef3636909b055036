/*
 * Writes a slider's value into the label found on its own object, for example 1.5 as "1.50".
 */
#include "zorvane/effects/SliderController.hpp"

#include "engine/core/Registry.hpp"

#include <cstdio>

namespace zorvane {

void SliderController::Start()
{
    ValueText.Reset(GetComponent<engine::Label>());
}

void SliderController::OnSliderValueChanged(float value)
{
    if (!ValueText) return;
    char text[64];
    // Even the largest float, with 39 digits before the point, fits this buffer.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    ValueText->text = text;
}

void SliderController::Reflect()
{
    engine::Registry::Define<SliderController>("SliderController")
        .Op("OnSliderValueChanged", &SliderController::OnSliderValueChanged);
}

} // namespace zorvane
