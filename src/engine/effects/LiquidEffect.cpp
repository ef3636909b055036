/*
 * Builds the ripple kernel from the current field values on each call and registers those fields
 * by name.
 */
#include "engine/effects/LiquidEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool LiquidEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::LiquidKernel({heat, speed, value}, time);
    // False means the kernel came back with neither warp nor shade set.
    return kernel.warp || kernel.shade;
}

void LiquidEffect::Reflect()
{
    Registry::Define<LiquidEffect>("LiquidEffect")
        .Base<ShaderEffect>()
        .Field("heat", &LiquidEffect::heat)
        .Field("speed", &LiquidEffect::speed)
        .Field("value", &LiquidEffect::value);
}

} // namespace zorvane::engine
