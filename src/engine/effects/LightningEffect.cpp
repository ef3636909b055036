/*
 * Packs the two bolt values and the time into a pixel kernel, reports whether it has a warp or a
 * shade, and registers both fields by name.
 */
#include "engine/effects/LightningEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool LightningEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::LightningKernel({zigzag, glow}, time);
    return kernel.warp || kernel.shade;
}

void LightningEffect::Reflect()
{
    Registry::Define<LightningEffect>("LightningEffect")
        .Base<ShaderEffect>()
        .Field("zigzag", &LightningEffect::zigzag)
        .Field("glow", &LightningEffect::glow);
}

} // namespace zorvane::engine
