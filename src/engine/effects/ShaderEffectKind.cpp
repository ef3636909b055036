/*
 * Maps effect kinds to their names and back through two constant tables that share one index.
 * Going from kind to name is a direct lookup by enumerator value, while going from name to kind
 * scans the names and takes the kind at the same position.
 */
#include "engine/effects/ShaderEffectKind.hpp"

#include <cstddef>

namespace zorvane::engine {
namespace {

using Kind = ShaderEffectKind;

// Both tables must follow the enum's order: Heat has the value 7, so it sits at index 7 in each. A
// new kind needs an entry in both and a higher kShaderEffectKindCount.
constexpr std::array<Kind, kShaderEffectKindCount> kKinds{Kind::Grayscale,     Kind::FourColourGradient,
                                                          Kind::Compression,   Kind::Distortion,
                                                          Kind::Frozen,        Kind::Gold,
                                                          Kind::Grass,         Kind::Heat,
                                                          Kind::Lightning,     Kind::Liquid,
                                                          Kind::AnimatedNoise, Kind::ScrollZoom,
                                                          Kind::PlasmaRainbow, Kind::ShinyReflection};

// In enumerator order.
constexpr std::array<std::string_view, kShaderEffectKindCount> kNames{"Grayscale",     "FourColourGradient",
                                                                      "Compression",   "Distortion",
                                                                      "Frozen",        "Gold",
                                                                      "Grass",         "Heat",
                                                                      "Lightning",     "Liquid",
                                                                      "AnimatedNoise", "ScrollZoom",
                                                                      "PlasmaRainbow", "ShinyReflection"};

} // namespace

// The value indexes the table unchecked, so kind must be a declared enumerator.
std::string_view KindName(ShaderEffectKind kind)
{
    return kNames[static_cast<size_t>(kind)];
}

// The match is exact and case-sensitive: "Heat" gives Kind::Heat, "heat" gives nullopt.
std::optional<ShaderEffectKind> KindFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return kKinds[i];
    return std::nullopt;
}

const std::array<ShaderEffectKind, kShaderEffectKindCount>& AllShaderEffectKinds()
{
    return kKinds;
}

} // namespace zorvane::engine
