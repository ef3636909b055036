/*
 * Builds the heat kernel from speed and heat, passed in that order, and registers both as fields;
 * false means the kernel has neither warp nor shade.
 */
#include "engine/effects/HeatEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool HeatEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::HeatKernel({speed, heat}, time);
    return kernel.warp || kernel.shade;
}

void HeatEffect::Reflect()
{
    Registry::Define<HeatEffect>("HeatEffect")
        .Base<ShaderEffect>()
        .Field("speed", &HeatEffect::speed)
        .Field("heat", &HeatEffect::heat);
}

} // namespace zorvane::engine
