#include "engine/effects/GrassEffect.hpp"

namespace zorvane::engine {

bool GrassEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::GrassKernel({speed, bend}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
