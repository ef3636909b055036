#include "engine/effects/ScrollZoomEffect.hpp"

namespace zorvane::engine {

bool ScrollZoomEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    kernel = platform::effects::ScrollZoomKernel(
        {zoom, offsetX, offsetY, autoScrollX ? 1.0f : 0.0f, autoScrollY ? 1.0f : 0.0f, scrollSpeedX, scrollSpeedY},
        time);
    return kernel.warp || kernel.shade;
}

} // namespace zorvane::engine
