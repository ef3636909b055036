/*
 * Declares the film grain component: two public tuning values that registration exposes by name
 * and kernel building reads afresh on every call.
 */
#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Moving film grain.
class AnimatedNoiseEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::AnimatedNoise;

    // Taken from the kernel's own settings struct, so both share one default.
    float noiseAmount = platform::effects::AnimatedNoiseValues{}.noiseAmount;
    float framesPerSecond = platform::effects::AnimatedNoiseValues{}.framesPerSecond; // how often the grain changes

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
