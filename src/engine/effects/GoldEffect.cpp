#include "engine/effects/GoldEffect.hpp"

namespace zorvane::engine {

bool GoldEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::GoldKernel({amount, sheenSpeed}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
