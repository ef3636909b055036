#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace zorvane::engine {

class Slider final : public Component {
public:
    static void Reflect();
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Event<float> onValueChanged;

    float value = 0.0f; // the scene's starting value; change it through SetValue

    [[nodiscard]] float Value() const { return value; }
    // Where the value sits in the range, 0 at the minimum to 1 at the maximum, as the bar shows it.
    [[nodiscard]] float NormalizedValue() const;
    // Clamped to the range; the event fires only when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
};

} // namespace zorvane::engine
