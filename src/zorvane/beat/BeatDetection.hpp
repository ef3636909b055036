#pragma once

#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/DetectorListener.hpp"

#include <cstdint>
#include <string>

namespace zorvane {

// The vibration listener: in the "vibration" beat mode every detected beat shakes the
// ShakeTween object; it also publishes the highest band's level as particleSpeed.
class BeatDetection : public DetectorListener {
public:
    static BeatDetection* Instance;

    int32_t beatSpeed = 0;                      // not used by any operation
    float particleSpeed = 0.0f;                 // band 11 of the latest spectrum event
    engine::Ref<engine::Slider> beatSlider;     // read nowhere to any effect
    engine::Ref<engine::Slider> particleSlider; // read by the particle speed through Instance
    std::string currentEffect;                  // the beat mode when last enabled; empty while disabled
    float rounded = 0.0f;                       // internal, not used by any operation

    ~BeatDetection() override;
    void Awake() override { Instance = this; }
    void OnEnable() override;
    void OnDisable() override;

    void onOnbeatDetected() override;
    void onSpectrum(std::span<const float> spectrum) override;

    static void Reflect();
};

} // namespace zorvane
