#include "engine/effects/HeatEffect.hpp"

namespace zorvane::engine {

bool HeatEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::HeatKernel({speed, heat}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
