#include "engine/effects/GrayscaleEffect.hpp"

namespace zorvane::engine {

bool GrayscaleEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    if (effectAmount == 0.0f) return false; // nothing to see: the plain draw is cheaper
    kernel = platform::effects::GrayscaleKernel({effectAmount}, time);
    return true;
}

} // namespace zorvane::engine
