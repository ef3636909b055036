/*
 * Declares a detector listener that shows beats in the log and spectrum levels as height, scaled
 * by beatAccerlator.
 */
#pragma once

#include "zorvane/beat/DetectorListener.hpp"

#include <cstdint>

namespace zorvane {

class BeatDetectionDemo : public DetectorListener {
public:
    static void Reflect();

    int32_t beatAccerlator = 0;
    void onOnbeatDetected() override;
    void onSpectrum(std::span<const float> spectrum) override;
};

} // namespace zorvane
