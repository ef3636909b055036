#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Liquid ripples with light caught on them.
class LiquidEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Liquid;

    float heat = platform::effects::LiquidValues{}.heat; // ripple amplitude
    float speed = platform::effects::LiquidValues{}.speed;
    float value = platform::effects::LiquidValues{}.value; // light on the ripples

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
