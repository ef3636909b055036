#pragma once

namespace zorvane::engine {

// The playback speed of a particle simulation, as the beat reactions drive it. The particle
// system component implements it.
class SimulationSpeed {
public:
    virtual ~SimulationSpeed() = default;
    [[nodiscard]] virtual float GetSimulationSpeed() const = 0;
    virtual void SetSimulationSpeed(float speed) = 0;
};

} // namespace zorvane::engine
