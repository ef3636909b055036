/*
 * Declares a spectrum listener that scales its object evenly in width and height, with a static
 * pointer to the instance that woke last.
 */
#pragma once

#include "engine/ui/Slider.hpp"
#include "zorvane/beat/BeatSpeedListener.hpp"

namespace zorvane {

class RamParticleSpeed : public BeatSpeedListener {
public:
    static RamParticleSpeed* Instance;
    static void Reflect();
    engine::Ref<engine::Slider> beatSlider;
    ~RamParticleSpeed() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
};

} // namespace zorvane
