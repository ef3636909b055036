#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/effects/ShaderEffect.hpp"

#include <cassert>
#include <string_view>

namespace zorvane::engine {

// The effect library's calls: attach an effect of a kind to an object and get it back to
// tune it, find an attached effect by its kind's name, remove it. The renderer applies the
// first enabled effect on an object to its sprite or image.

template <class Effect>
Effect& AttachEffect(GameObject& object)
{
    return object.AddComponent<Effect>();
}
ShaderEffect& AttachEffect(GameObject& object, ShaderEffectKind kind);

// The live effect of that kind on the object; null for an empty or unknown name.
[[nodiscard]] ShaderEffect* FindEffect(const GameObject& object, std::string_view kindName);

// Destroys the effect FindEffect would give: it is no longer found at once and goes at the
// end of the frame. False, and nothing changes, when there is none.
bool RemoveEffect(GameObject& object, std::string_view kindName);

// The effect as its own class, to set its values.
template <class Effect>
[[nodiscard]] Effect& EffectAs(ShaderEffect& effect)
{
    assert(effect.Kind() == Effect::kKind);
    return static_cast<Effect&>(effect);
}

} // namespace zorvane::engine
