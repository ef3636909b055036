/*
 * Turns the effect table into plain arrays at compile time, so kinds and names can be looked up at
 * run time without walking a tuple.
 */
#include "engine/effects/ShaderEffectKind.hpp"

#include "engine/effects/ShaderEffectTable.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace zorvane::engine {
namespace {

template <size_t... I>
constexpr std::array<ShaderEffectKind, sizeof...(I)> KindsOf(std::index_sequence<I...>)
{
    return {std::get<I>(kShaderEffectTable).kind...};
}
constexpr auto kKinds = KindsOf(std::make_index_sequence<kShaderEffectKindTotal>());

template <size_t... I>
constexpr std::array<std::string_view, sizeof...(I)> NamesOf(std::index_sequence<I...>)
{
    return {std::get<I>(kShaderEffectTable).name...};
}
constexpr auto kNames = NamesOf(std::make_index_sequence<kShaderEffectKindTotal>());

} // namespace

// The enumerator's value is the index, so Gold, the sixth kind, reads kNames[5]; kind must have an
// entry.
std::string_view KindName(ShaderEffectKind kind)
{
    return kNames[static_cast<size_t>(kind)];
}

// The match is exact and case-sensitive: "gold" gives nullopt.
std::optional<ShaderEffectKind> KindFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return kKinds[i];
    return std::nullopt;
}

std::span<const ShaderEffectKind> AllShaderEffectKinds()
{
    return kKinds;
}

} // namespace zorvane::engine
