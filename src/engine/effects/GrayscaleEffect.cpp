/*
 * Builds a gray kernel from one amount, which is also registered as a field.
 */
#include "engine/effects/GrayscaleEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool GrayscaleEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    // Exact comparison: 0.001 still builds a kernel. On false the caller's kernel is left
    // untouched.
    if (effectAmount == 0.0f) return false; // nothing to see: the plain draw is cheaper
    kernel = platform::effects::GrayscaleKernel({effectAmount}, time);
    return true;
}

void GrayscaleEffect::Reflect()
{
    Registry::Define<GrayscaleEffect>("GrayscaleEffect")
        .Base<ShaderEffect>()
        .Field("effectAmount", &GrayscaleEffect::effectAmount);
}

} // namespace zorvane::engine
