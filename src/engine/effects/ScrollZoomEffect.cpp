/*
 * Builds the zoom and scroll kernel from the fields as they stand at the call, and registers all
 * seven by name.
 */
#include "engine/effects/ScrollZoomEffect.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane::engine {

bool ScrollZoomEffect::MakeKernel(float time, platform::PixelKernel& kernel) const
{
    // The kernel takes its values by position, and the two switches go in as numbers: autoScrollX
    // on and autoScrollY off pass 1.0 and 0.0 in the fourth and fifth places.
    kernel = platform::effects::ScrollZoomKernel(
        {zoom, offsetX, offsetY, autoScrollX ? 1.0f : 0.0f, autoScrollY ? 1.0f : 0.0f, scrollSpeedX, scrollSpeedY},
        time);
    return kernel.warp || kernel.shade;
}

void ScrollZoomEffect::Reflect()
{
    Registry::Define<ScrollZoomEffect>("ScrollZoomEffect")
        .Base<ShaderEffect>()
        .Field("zoom", &ScrollZoomEffect::zoom)
        .Field("offsetX", &ScrollZoomEffect::offsetX)
        .Field("offsetY", &ScrollZoomEffect::offsetY)
        .Field("autoScrollX", &ScrollZoomEffect::autoScrollX)
        .Field("autoScrollY", &ScrollZoomEffect::autoScrollY)
        .Field("scrollSpeedX", &ScrollZoomEffect::scrollSpeedX)
        .Field("scrollSpeedY", &ScrollZoomEffect::scrollSpeedY);
}

} // namespace zorvane::engine
