#include "engine/effects/CompressionEffect.hpp"

namespace zorvane::engine {

bool CompressionEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::CompressionKernel({strength}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
