#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace zorvane {

// Slides its object to and fro between its starting local position and an offset from it.
class BackForthMove : public engine::Behaviour {
public:
    static void Reflect();
    engine::Vec3 pos1; // computed when it first runs
    engine::Vec3 pos2;
    float speed = 1.0f;
    bool isReverse = false; // travel the other way along the offset
    float valueofX = 0.0f;
    float valueofY = 0.0f;
    float valueofZ = 0.0f;

    void Start() override;
    void Update() override;
};

} // namespace zorvane
