/*
 * Maps a kind chosen at run time to the component class made for it at compile time, and finds or
 * destroys attached effects by name.
 */
#include "engine/effects/ShaderEffects.hpp"

#include "engine/core/Engine.hpp"
#include "engine/effects/ShaderEffectTable.hpp"

#include <utility>

namespace zorvane::engine {

namespace {

// Tests the table indices in turn; a match attaches that class, and the non-null pointer ends the
// || chain, so just one component is added. kind must have an entry.
template <size_t... I>
ShaderEffect& AttachKind(GameObject& object, ShaderEffectKind kind, std::index_sequence<I...>)
{
    ShaderEffect* made = nullptr;
    ((static_cast<size_t>(kind) == I && (made = &AttachEffect<KindEffect<static_cast<ShaderEffectKind>(I)>>(object))) ||
     ...);
    assert(made && "a kind without an entry");
    return *made;
}

} // namespace

ShaderEffect& AttachEffect(GameObject& object, ShaderEffectKind kind)
{
    return AttachKind(object, kind, std::make_index_sequence<kShaderEffectKindTotal>());
}

ShaderEffect* FindEffect(const GameObject& object, std::string_view kindName)
{
    const std::optional<ShaderEffectKind> kind = KindFromName(kindName);
    if (!kind) return nullptr;
    // With two effects of the kind, the first in component order is given.
    for (ShaderEffect* effect : object.GetComponents<ShaderEffect>())
        if (effect->Kind() == *kind) return effect;
    return nullptr;
}

bool RemoveEffect(GameObject& object, std::string_view kindName)
{
    ShaderEffect* effect = FindEffect(object, kindName);
    if (!effect) return false;
    Engine::Current().Destroy(effect);
    return true;
}

} // namespace zorvane::engine
