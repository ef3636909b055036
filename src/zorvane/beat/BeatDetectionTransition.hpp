/*
 * Declares a BeatSpeedListener that is reachable through a static pointer and handles spectrum
 * events itself.
 */
#pragma once

#include "engine/ui/Slider.hpp"
#include "zorvane/beat/BeatSpeedListener.hpp"

namespace zorvane {

class BeatDetectionTransition : public BeatSpeedListener {
public:
    static BeatDetectionTransition* Instance;
    static void Reflect();
    engine::Ref<engine::Slider> beatSlider;
    ~BeatDetectionTransition() override;
    // The instance that woke last holds the pointer.
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
};

} // namespace zorvane
