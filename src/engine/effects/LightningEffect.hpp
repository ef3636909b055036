#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Flickering electric bolts over a darkened picture.
class LightningEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Lightning;

    float zigzag = platform::effects::LightningValues{}.zigzag; // first tuning value: kinks along a bolt
    float glow = platform::effects::LightningValues{}.glow;     // second tuning value: brightness of the glow

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
