#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "engine/render/GrayscaleAmount.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// Gray scale: 0 keeps the colour, 1 is fully gray. The beat blink drives its amount.
class GrayscaleEffect final : public ShaderEffect, public GrayscaleAmount {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Grayscale;

    float effectAmount = platform::effects::GrayscaleValues{}.amount;

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
    [[nodiscard]] float GetEffectAmount() const override { return effectAmount; }
    void SetEffectAmount(float amount) override { effectAmount = amount; }
};

} // namespace zorvane::engine
