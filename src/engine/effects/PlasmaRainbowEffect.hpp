#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Moving rainbow plasma over the picture's own light and shade.
class PlasmaRainbowEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::PlasmaRainbow;

    float alpha = platform::effects::PlasmaRainbowValues{}.alpha;   // how much of the plasma shows
    float offset = platform::effects::PlasmaRainbowValues{}.offset; // hue offset, in turns
    float speed = platform::effects::PlasmaRainbowValues{}.speed;

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
