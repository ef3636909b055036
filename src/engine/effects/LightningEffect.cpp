#include "engine/effects/LightningEffect.hpp"

namespace zorvane::engine {

bool LightningEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::LightningKernel({zigzag, glow}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
