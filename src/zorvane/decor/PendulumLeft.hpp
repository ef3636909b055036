#pragma once

#include "zorvane/decor/Pendulum.hpp"

namespace zorvane {

// Swings its object between +angle and -angle about the forward axis, first towards +angle.
class PendulumLeft final : public Pendulum {
public:
    static void Reflect();

protected:
    [[nodiscard]] bool TowardsPlusFirst() const override { return true; }
};

} // namespace zorvane
