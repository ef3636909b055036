/*
 * Registers a component type for each shader effect kind, with its name and fields taken from the
 * kind's table entry. RegisterEffectTypes expands over the kind indices at compile time,
 * DefineKind sets the name and base, and AddParam picks how a parameter is read from JSON.
 */
#include "engine/effects/EffectTypes.hpp"

#include "engine/core/Registry.hpp"
#include "engine/effects/ShaderEffectTable.hpp"

#include <string>
#include <utility>

namespace zorvane::engine {
namespace {

template <class Effect, class Owner, class M>
void AddParam(TypeBuilder<Effect>& type, const EffectParam<Owner, M>& param)
{
    M Effect::*member = param.member;
    if constexpr (std::is_same_v<M, platform::ColorF>) {
        type.Reads(param.name, [member](Effect& effect, const nlohmann::json& j, SceneContext& ctx) {
            platform::ColorF& kept = effect.*member;
            // Read into a copy of the current colour, so a failed read leaves the effect
            // unchanged.
            Color c{kept.r, kept.g, kept.b, kept.a};
            if (!FieldCodec<Color>::Read(j, c, ctx)) return false;
            kept = {c.r, c.g, c.b, c.a};
            return true;
        });
    } else if (param.role == ParamRole::Switch) {
        // A switch is held as 1.0 or 0.0 but written as true or false; the number 1 is refused.
        type.Reads(param.name, [member](Effect& effect, const nlohmann::json& j, SceneContext&) {
            if (!j.is_boolean()) return false;
            effect.*member = j.get<bool>() ? 1.0f : 0.0f;
            return true;
        });
    } else {
        type.Field(param.name, member);
    }
}

template <ShaderEffectKind K>
void DefineKind()
{
    using Effect = KindEffect<K>;
    auto type = Registry::Define<Effect>(std::string(kEntryOf<K>.name) + "Effect");
    type.template Base<ShaderEffect>();
    std::apply([&type](const auto&... param) { (AddParam(type, param), ...); }, kEntryOf<K>.params);
}

// Indices are cast straight to kinds, so the enum has to run from 0 without gaps.
template <size_t... I>
void DefineKinds(std::index_sequence<I...>)
{
    (DefineKind<static_cast<ShaderEffectKind>(I)>(), ...);
}

} // namespace

void RegisterEffectTypes()
{
    Registry::Define<ShaderEffect>("ShaderEffect"); // before the kinds, which name it as their base
    DefineKinds(std::make_index_sequence<kShaderEffectKindTotal>());
}

} // namespace zorvane::engine
