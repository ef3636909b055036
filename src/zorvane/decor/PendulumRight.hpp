#pragma once

#include "zorvane/decor/Pendulum.hpp"

namespace zorvane {

// Swings its object between +angle and -angle about the forward axis, first towards -angle.
class PendulumRight final : public Pendulum {
public:
    static void Reflect();

protected:
    [[nodiscard]] bool TowardsPlusFirst() const override { return false; }
};

} // namespace zorvane
