#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Steady clockwise spin about the object's local forward axis.
class RotateImage : public engine::Behaviour {
public:
    static void Reflect();
    float speed = 0.0f; // degrees per second

    void Update() override;
};

} // namespace zorvane
