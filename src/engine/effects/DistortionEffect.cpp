/*
 * Packs the wave settings into a distortion kernel for the given time, and registers the same six
 * settings as scene fields.
 */
#include "engine/effects/DistortionEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool DistortionEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    // Values are matched by position, so their order matters. The switches travel as numbers: only
    // autoWaveX on gives 1 and 0.
    kernel = platform::effects::DistortionKernel(
        {offsetX, offsetY, autoWaveX ? 1.0f : 0.0f, autoWaveY ? 1.0f : 0.0f, waveSpeed, waves}, time);
    return kernel.warp || kernel.shade;
}

void DistortionEffect::Reflect()
{
    Registry::Define<DistortionEffect>("DistortionEffect")
        .Base<ShaderEffect>()
        .Field("offsetX", &DistortionEffect::offsetX)
        .Field("offsetY", &DistortionEffect::offsetY)
        .Field("autoWaveX", &DistortionEffect::autoWaveX)
        .Field("autoWaveY", &DistortionEffect::autoWaveY)
        .Field("waveSpeed", &DistortionEffect::waveSpeed)
        .Field("waves", &DistortionEffect::waves);
}

} // namespace zorvane::engine
