/*
 * Builds the sweeping light kernel from the band's size, strength and period at a given time, and
 * registers those fields by name.
 */
#include "engine/effects/ShinyReflectionEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool ShinyReflectionEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::ShinyReflectionKernel({lightSize, intensity, period}, time);
    // Either part alone is enough; false means the kernel has neither.
    return kernel.warp || kernel.shade;
}

void ShinyReflectionEffect::Reflect()
{
    Registry::Define<ShinyReflectionEffect>("ShinyReflectionEffect")
        .Base<ShaderEffect>()
        .Field("lightSize", &ShinyReflectionEffect::lightSize)
        .Field("intensity", &ShinyReflectionEffect::intensity)
        .Field("period", &ShinyReflectionEffect::period);
}

} // namespace zorvane::engine
