#include "engine/ui/Slider.hpp"

#include "engine/core/Registry.hpp"

#include <algorithm>

namespace zorvane::engine {

void Slider::SetValue(float newValue)
{
    const float clamped = std::clamp(newValue, minValue, maxValue);
    if (clamped == value) return;
    value = clamped;
    onValueChanged.Invoke(value);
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
