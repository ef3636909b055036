#pragma once

#include "zorvane/particles/ParticleSpeedController1.hpp"

namespace zorvane {

// Every frame sets its particle system's simulation speed from the music and the particle
// speed slider: the slider gives the base speed and the highest band's level adds to it.
class ParticleSpeedController : public ParticleSpeedController1 {
public:
    static constexpr float kSimulationSpeedFactor = 999.0f;

    void Update() override;

    static void Reflect();
};

} // namespace zorvane
