#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include <cstdint>
#include <vector>

namespace zorvane {

// Speeds up the particle system on its own object when a scene control asks:
// SpeedUpParticles sets its speed modifier, SpeedUpParticlesNew adds to every live particle's speed.
class ParticleSpeedController1 : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> ps;  // taken when it first runs
    int32_t particleCount = 0;               // live particles when it first ran
    std::vector<engine::Particle> particles; // work buffer for the live particles
    float speedAccerlator = 1.0f;            // the speed modifier SpeedUpParticles applies

    void Start() override;

    void SpeedUpParticles(float acceleration);
    void SpeedUpParticlesNew(float acceleration);

    static void Reflect();
};

} // namespace zorvane
