/*
 * Turns the grain settings and the given time into a pixel kernel, and registers those settings as
 * fields under the names scenes use.
 */
#include "engine/effects/AnimatedNoiseEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool AnimatedNoiseEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::AnimatedNoiseKernel({noiseAmount, framesPerSecond}, time);
    // False when the kernel has neither a warp nor a shade set.
    return kernel.warp || kernel.shade;
}

void AnimatedNoiseEffect::Reflect()
{
    Registry::Define<AnimatedNoiseEffect>("AnimatedNoiseEffect")
        .Base<ShaderEffect>()
        .Field("noiseAmount", &AnimatedNoiseEffect::noiseAmount)
        .Field("framesPerSecond", &AnimatedNoiseEffect::framesPerSecond);
}

} // namespace zorvane::engine
