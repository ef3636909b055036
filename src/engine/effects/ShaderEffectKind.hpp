#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zorvane::engine {

// The kinds of sprite shader effect; an effect is found again by its kind's name.
enum class ShaderEffectKind {
    Grayscale,
    FourColourGradient,
    Compression,
    Distortion,
    Frozen,
    Gold,
    Grass,
    Heat,
    Lightning,
    Liquid,
    AnimatedNoise,
    ScrollZoom,
    PlasmaRainbow,
    ShinyReflection,
};

inline constexpr int kShaderEffectKindCount = 14;

// "Grayscale", "FourColourGradient", ...: the enumerator's own spelling.
[[nodiscard]] std::string_view KindName(ShaderEffectKind kind);
[[nodiscard]] std::optional<ShaderEffectKind> KindFromName(std::string_view name);
[[nodiscard]] const std::array<ShaderEffectKind, kShaderEffectKindCount>& AllShaderEffectKinds();

} // namespace zorvane::engine
