#pragma once

#include "engine/core/Math.hpp"
#include "engine/effects/ShaderEffect.hpp"

namespace zorvane::engine {

// A gradient of four corner colours over the picture, which keeps its own light and shade;
// each colour's alpha is how strongly it tints. The colours drift round the corners.
class FourColourGradientEffect final : public ShaderEffect {
public:
    static void Reflect();
    static constexpr ShaderEffectKind kKind = ShaderEffectKind::FourColourGradient;

    Color colour1{1.0f, 0.30f, 0.60f, 0.7f}; // top left
    Color colour2{1.0f, 0.78f, 0.20f, 0.7f}; // top right
    Color colour3{0.20f, 0.45f, 1.0f, 0.7f}; // bottom left
    Color colour4{0.30f, 1.0f, 0.65f, 0.7f}; // bottom right
    float speed = 0.1f;                      // corners per second

    [[nodiscard]] ShaderEffectKind Kind() const override { return kKind; }
    [[nodiscard]] bool MakeKernel(float time, platform::PixelKernel& kernel) const override;
};

} // namespace zorvane::engine
