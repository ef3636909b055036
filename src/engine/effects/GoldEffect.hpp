/*
 * Declares the gold component, whose two public values feed the kernel built for a given time.
 */
#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Polished gold with a slow metallic sheen.
class GoldEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Gold;

    // The starting value comes from the kernel's settings struct, so changing it there changes
    // this component too.
    float amount = platform::effects::GoldValues{}.amount;
    float sheenSpeed = platform::effects::GoldValues{}.sheenSpeed; // sweeps per second

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
