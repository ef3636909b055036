#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Steady anticlockwise spin about the object's local forward axis.
class RotateImageReverse : public engine::Behaviour {
public:
    static void Reflect();
    float speed = 0.0f; // degrees per second

    void Update() override;
};

} // namespace zorvane
