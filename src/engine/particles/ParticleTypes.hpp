#pragma once

#include "engine/core/FieldCodec.hpp"
#include "engine/particles/ParticleSystem.hpp"

namespace zorvane::engine {

// An emitter shape in a scene file: "Box", "Circle" or "Edge", spelt exactly so.
template <>
struct FieldCodec<EmitterShape> {
    static bool Read(const nlohmann::json& j, EmitterShape& out, SceneContext& ctx);
};

// Registers "ParticleSystem" with every setting as a scene field, and Play, Stop and Clear.
void RegisterParticleTypes();

} // namespace zorvane::engine
