#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace zorvane {

// A random shake of position and rotation that decays each frame from `shake_intensity`.
class ObjectShake : public engine::Behaviour {
public:
    static ObjectShake* Instance;

    engine::Vec3 originPosition;
    engine::Quat originRotation;
    float shake_decay = 0.002f;
    float shake_intensity = 0.3f;
    float temp_shake_intensity = 0.0f;

    ~ObjectShake() override;
    void Awake() override;
    void Update() override;
    void Shake();

    static void Reflect();
};

} // namespace zorvane
