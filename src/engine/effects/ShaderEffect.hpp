#pragma once

#include "engine/effects/ShaderEffectKind.hpp"
#include "engine/render/SpriteEffect.hpp"

#include <string_view>

namespace zorvane::engine {

// The base of the library's effects: a sprite effect that knows its kind. Each kind is its
// own component class with its tuning values as public fields.
class ShaderEffect : public SpriteEffect {
public:
    [[nodiscard]] virtual ShaderEffectKind Kind() const = 0;
    [[nodiscard]] std::string_view KindName() const { return engine::KindName(Kind()); }
};

} // namespace zorvane::engine
