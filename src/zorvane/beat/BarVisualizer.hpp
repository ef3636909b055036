#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <vector>

namespace zorvane {

// Scales its object with the loudness of the latest output samples.
class BarVisualizer : public engine::Behaviour {
public:
    static void Reflect();

    int32_t detail = 500;
    float minValue = 1.0f;
    float amplitude = 0.1f;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 startScale;
    std::vector<float> m_samples;
};

} // namespace zorvane
