#include "engine/effects/ShinyReflectionEffect.hpp"

namespace zorvane::engine {

bool ShinyReflectionEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::ShinyReflectionKernel({lightSize, intensity, period}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
