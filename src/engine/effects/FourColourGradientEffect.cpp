/*
 * Converts the four corner colours to the kernel's colour type and builds a gradient kernel from
 * them, the speed and the time. Registration exposes the same five values as fields.
 */
#include "engine/effects/FourColourGradientEffect.hpp"

#include "engine/core/Registry.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {
namespace {

// Copies the channels unchanged, so alpha still carries the tint strength.
platform::ColorF ToKernel(Color c)
{
    return {c.r, c.g, c.b, c.a};
}

} // namespace

bool FourColourGradientEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::FourColourGradientKernel(
        {ToKernel(colour1), ToKernel(colour2), ToKernel(colour3), ToKernel(colour4)}, speed, time);
    // Reported as true without testing the kernel, even if all four alphas are 0.
    return true;
}

void FourColourGradientEffect::Reflect()
{
    Registry::Define<FourColourGradientEffect>("FourColourGradientEffect")
        .Base<ShaderEffect>()
        .Field("colour1", &FourColourGradientEffect::colour1)
        .Field("colour2", &FourColourGradientEffect::colour2)
        .Field("colour3", &FourColourGradientEffect::colour3)
        .Field("colour4", &FourColourGradientEffect::colour4)
        .Field("speed", &FourColourGradientEffect::speed);
}

} // namespace zorvane::engine
