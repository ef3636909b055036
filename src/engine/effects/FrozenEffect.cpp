/*
 * Builds the frost kernel from the tint and frost values at the given time, and registers both as
 * fields; a kernel with neither warp nor shade is reported as false.
 */
#include "engine/effects/FrozenEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool FrozenEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::FrozenKernel({icyTint, frost}, time);
    return kernel.warp || kernel.shade;
}

void FrozenEffect::Reflect()
{
    Registry::Define<FrozenEffect>("FrozenEffect")
        .Base<ShaderEffect>()
        .Field("icyTint", &FrozenEffect::icyTint)
        .Field("frost", &FrozenEffect::frost);
}

} // namespace zorvane::engine
