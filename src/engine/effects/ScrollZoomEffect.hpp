#pragma once

#include "engine/effects/ShaderEffect.hpp"
#include "platform/raster/effects/EffectKernels.hpp"

namespace zorvane::engine {

// The picture zoomed about its centre and scrolling, repeated mirrored.
class ScrollZoomEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::ScrollZoom;

    float zoom = platform::effects::ScrollZoomValues{}.zoom;       // uniform zoom
    float offsetX = platform::effects::ScrollZoomValues{}.offsetX; // fixed scroll, in sprites
    float offsetY = platform::effects::ScrollZoomValues{}.offsetY;
    bool autoScrollX = false;
    bool autoScrollY = false;
    float scrollSpeedX = platform::effects::ScrollZoomValues{}.scrollSpeedX; // percent of the sprite per second
    float scrollSpeedY = platform::effects::ScrollZoomValues{}.scrollSpeedY;

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
