#include "engine/effects/LiquidEffect.hpp"

namespace zorvane::engine {

bool LiquidEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::LiquidKernel({heat, speed, value}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
