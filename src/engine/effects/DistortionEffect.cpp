#include "engine/effects/DistortionEffect.hpp"

namespace zorvane::engine {

bool DistortionEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::DistortionKernel(
        {offsetX, offsetY, autoWaveX ? 1.0f : 0.0f, autoWaveY ? 1.0f : 0.0f, waveSpeed, waves}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
