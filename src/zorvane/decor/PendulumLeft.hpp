#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace zorvane {

// Swings its object between +angle and -angle about the forward axis, first towards +angle.
class PendulumLeft : public engine::Behaviour {
public:
    float angle = 40.0f; // degrees
    float speed = 1.5f;
    engine::Quat qStart; // computed when it first runs
    engine::Quat qEnd;

    void Start() override;
    void Update() override;
};

} // namespace zorvane
