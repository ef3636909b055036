/*
 * Keeps a slider's value within its range; SetValue stores a change before it fires the event.
 */
#include "engine/ui/Slider.hpp"

#include "engine/core/Registry.hpp"

#include <algorithm>

namespace zorvane::engine {

void Slider::SetValue(float newValue)
{
    const float clamped = std::clamp(newValue, minValue, maxValue);
    // With a range of 0 to 1 and value 1, setting 3 clamps to 1 and fires nothing.
    if (clamped == value) return;
    value = clamped;
    onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const
{
    // An empty or reversed range gives 0 instead of dividing by zero.
    if (!(maxValue > minValue)) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float newValue)
{
    value = std::clamp(newValue, minValue, maxValue);
}

void Slider::Reflect()
{
    Registry::Define<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue);
}

} // namespace zorvane::engine
