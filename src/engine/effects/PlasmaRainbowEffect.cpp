/*
 * Turns the three plasma settings and a time into a pixel kernel, and registers them by name.
 */
#include "engine/effects/PlasmaRainbowEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool PlasmaRainbowEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    // The braces fill the values by position, so the order must stay alpha, offset, speed.
    kernel = platform::effects::PlasmaRainbowKernel({alpha, offset, speed}, time);
    return kernel.warp || kernel.shade;
}

void PlasmaRainbowEffect::Reflect()
{
    Registry::Define<PlasmaRainbowEffect>("PlasmaRainbowEffect")
        .Base<ShaderEffect>()
        .Field("alpha", &PlasmaRainbowEffect::alpha)
        .Field("offset", &PlasmaRainbowEffect::offset)
        .Field("speed", &PlasmaRainbowEffect::speed);
}

} // namespace zorvane::engine
