#include "engine/effects/AnimatedNoiseEffect.hpp"

namespace zorvane::engine {

bool AnimatedNoiseEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::AnimatedNoiseKernel({noiseAmount, framesPerSecond}, time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
