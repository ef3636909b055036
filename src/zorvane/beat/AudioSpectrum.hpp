#pragma once

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace zorvane {

// Publishes the lowest bin of the mixed output's spectrum, times 100, for every syncer.
class AudioSpectrum : public engine::Behaviour {
public:
    [[nodiscard]] static float spectrumValue() { return s_spectrumValue; }

    void Start() override;
    void Update() override;

    static void Reflect();

private:
    static float s_spectrumValue;
    std::vector<float> m_audioSpectrum;
};

} // namespace zorvane
