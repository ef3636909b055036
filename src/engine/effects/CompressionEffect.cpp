/*
 * Builds the compression kernel from a single strength value and the time, and registers that
 * value as a field; the result is false if the kernel has neither warp nor shade.
 */
#include "engine/effects/CompressionEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool CompressionEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::CompressionKernel({strength}, time);
    return kernel.warp || kernel.shade;
}

void CompressionEffect::Reflect()
{
    Registry::Define<CompressionEffect>("CompressionEffect")
        .Base<ShaderEffect>()
        .Field("strength", &CompressionEffect::strength);
}

} // namespace zorvane::engine
