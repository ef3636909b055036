#include "engine/effects/PlasmaRainbowEffect.hpp"

namespace zorvane::engine {

bool PlasmaRainbowEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::PlasmaRainbowKernel({alpha, offset, speed}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
