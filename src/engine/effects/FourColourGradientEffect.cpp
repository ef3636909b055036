#include "engine/effects/FourColourGradientEffect.hpp"

#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {
namespace {

platform::ColorF ToKernel(Color c)
{
    return {c.r, c.g, c.b, c.a};
}

} // namespace

bool FourColourGradientEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::FourColourGradientKernel(
        {ToKernel(colour1), ToKernel(colour2), ToKernel(colour3), ToKernel(colour4)}, speed, time);
    return true;
}

} // namespace zorvane::engine
