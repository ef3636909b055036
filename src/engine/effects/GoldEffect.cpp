/*
 * Builds the gold kernel from the amount and sheen speed at the given time, and registers both as
 * fields; false means neither warp nor shade was set.
 */
#include "engine/effects/GoldEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool GoldEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::GoldKernel({amount, sheenSpeed}, time);
    return kernel.warp || kernel.shade;
}

void GoldEffect::Reflect()
{
    Registry::Define<GoldEffect>("GoldEffect")
        .Base<ShaderEffect>()
        .Field("amount", &GoldEffect::amount)
        .Field("sheenSpeed", &GoldEffect::sheenSpeed);
}

} // namespace zorvane::engine
