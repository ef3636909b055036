/*
 * Builds the sway kernel from speed and bend, passed in that order, and registers both as fields;
 * false means the kernel has neither warp nor shade.
 */
#include "engine/effects/GrassEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool GrassEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::GrassKernel({speed, bend}, time);
    return kernel.warp || kernel.shade;
}

void GrassEffect::Reflect()
{
    Registry::Define<GrassEffect>("GrassEffect")
        .Base<ShaderEffect>()
        .Field("speed", &GrassEffect::speed)
        .Field("bend", &GrassEffect::bend);
}

} // namespace zorvane::engine
