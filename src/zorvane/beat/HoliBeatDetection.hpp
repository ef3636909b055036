/*
 * Declares a spectrum listener that stretches its object, with a static pointer to the instance
 * that woke last.
 */
#pragma once

#include "zorvane/beat/BeatSpeedListener.hpp"

namespace zorvane {

class HoliBeatDetection : public BeatSpeedListener {
public:
    static HoliBeatDetection* Instance;
    static void Reflect();

    ~HoliBeatDetection() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
};

} // namespace zorvane
