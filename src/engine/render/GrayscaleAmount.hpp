#pragma once

namespace zorvane::engine {

// The strength of the gray-scale sprite effect (0 keeps colour, 1 is fully gray), as the
// beat blink drives it. The gray-scale effect component implements it.
class GrayscaleAmount {
public:
    virtual ~GrayscaleAmount() = default;
    [[nodiscard]] virtual float GetEffectAmount() const = 0;
    virtual void SetEffectAmount(float amount) = 0;
};

} // namespace zorvane::engine
