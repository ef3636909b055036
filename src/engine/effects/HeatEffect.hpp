#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Heat haze: a fine shimmer rising through a warmed picture.
class HeatEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Heat;

    float speed = platform::effects::HeatValues{}.speed;
    float heat = platform::effects::HeatValues{}.heat; // shimmer and warmth

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
