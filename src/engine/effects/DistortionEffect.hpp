#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// The picture wobbles in waves along both axes.
class DistortionEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::Distortion;

    float offsetX = platform::effects::DistortionValues{}.offsetX;     // wave amplitude across
    float offsetY = platform::effects::DistortionValues{}.offsetY;     // wave amplitude down
    bool autoWaveX = false;                                            // animates the wave along X
    bool autoWaveY = false;                                            // animates the wave along Y
    float waveSpeed = platform::effects::DistortionValues{}.waveSpeed; // cycles per second
    float waves = platform::effects::DistortionValues{}.waves;         // waves across the sprite

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
