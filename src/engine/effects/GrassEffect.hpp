#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Sways like grass in the wind; the bottom edge stays rooted.
class GrassEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Grass;

    float speed = platform::effects::GrassValues{}.speed;
    float bend = platform::effects::GrassValues{}.bend; // how far the top sways

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
