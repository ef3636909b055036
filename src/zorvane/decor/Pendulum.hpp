#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace zorvane {

// What the two pendulums share: a swing between +angle and -angle about the forward axis,
// hanging straight at time 0. Each says which end it swings towards first.
class Pendulum : public engine::Behaviour {
public:
    static void Reflect();
    float angle = 40.0f; // degrees
    float speed = 1.5f;
    engine::Quat qStart; // computed when it first runs
    engine::Quat qEnd;

    void Start() override;
    void Update() override;

protected:
    [[nodiscard]] virtual bool TowardsPlusFirst() const = 0;
};

} // namespace zorvane
