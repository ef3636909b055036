#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace zorvane::engine {

// The kinds of sprite shader effect; an effect is found again by its kind's name. Each kind
// has its entry, in this order, in kShaderEffectTable (ShaderEffectTable.hpp).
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

// "Grayscale", "FourColourGradient", ...: the enumerator's own spelling.
[[nodiscard]] std::string_view KindName(ShaderEffectKind kind);
[[nodiscard]] std::optional<ShaderEffectKind> KindFromName(std::string_view name);
[[nodiscard]] std::span<const ShaderEffectKind> AllShaderEffectKinds();

} // namespace zorvane::engine
