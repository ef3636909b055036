#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Icy colours and frost crystals creeping in from the edges.
class FrozenEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Frozen;

    float icyTint = platform::effects::FrozenValues{}.icyTint; // first tuning value: how icy the colours are
    float frost = platform::effects::FrozenValues{}.frost;     // second tuning value: how thick the frost is

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
