#pragma once

#include "engine/ui/Widgets.hpp"
#include "zorvane/beat/DetectorListener.hpp"

#include <cstdint>

namespace zorvane {

// The theme listeners walk the bands from the lowest to the highest and apply each in turn,
// so after an event their state is that of band 11.

class BeatDetectionDemo : public DetectorListener {
public:
    int32_t beatAccerlator = 0;
    void onOnbeatDetected() override;
    void onSpectrum(std::span<const float> spectrum) override;
    static void Reflect();
};

class BeatDetectionTransition : public DetectorListener {
public:
    static BeatDetectionTransition* Instance;
    int32_t beatSpeed = 0;
    float particleSpeed = 0.0f;
    engine::Ref<engine::Slider> beatSlider;
    ~BeatDetectionTransition() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
    static void Reflect();
};

class HoliBeatDetection : public DetectorListener {
public:
    static HoliBeatDetection* Instance;
    int32_t beatSpeed = 0;
    float particleSpeed = 0.0f;
    ~HoliBeatDetection() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
    static void Reflect();
};

class NavratriBeatDetection : public DetectorListener {
public:
    static NavratriBeatDetection* Instance;
    int32_t beatSpeed = 0;
    float particleSpeed = 0.0f;
    engine::Ref<engine::Image> image;
    ~NavratriBeatDetection() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
    static void Reflect();

protected:
    void OnSubscribe() override;
};

class RamParticleSpeed : public DetectorListener {
public:
    static RamParticleSpeed* Instance;
    int32_t beatSpeed = 0;
    float particleSpeed = 0.0f;
    engine::Ref<engine::Slider> beatSlider;
    ~RamParticleSpeed() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;
    static void Reflect();
};

// Scales its object with the loudness of the latest output samples.
class BarVisualizer : public engine::Behaviour {
public:
    int32_t detail = 500;
    float minValue = 1.0f;
    float amplitude = 0.1f;

    void Start() override;
    void Update() override;
    static void Reflect();

private:
    engine::Vec3 startScale;
    std::vector<float> m_samples;
};

void RegisterListenerTypes();

} // namespace zorvane
