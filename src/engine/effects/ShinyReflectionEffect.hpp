#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// A band of light sweeping across, as over glass.
class ShinyReflectionEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::ShinyReflection;

    float lightSize = platform::effects::ShinyReflectionValues{}.lightSize; // band width, in sprites
    float intensity = platform::effects::ShinyReflectionValues{}.intensity;
    float period = platform::effects::ShinyReflectionValues{}.period; // seconds between sweeps

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
