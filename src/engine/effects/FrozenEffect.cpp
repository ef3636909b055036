#include "engine/effects/FrozenEffect.hpp"

namespace zorvane::engine {

bool FrozenEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::FrozenKernel({icyTint, frost}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
