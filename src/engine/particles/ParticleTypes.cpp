/*
 * Reads an emitter shape from its exact scene-file name through a fixed name table, and leaves the
 * registration itself to the particle system's own reflection.
 */
#include "engine/particles/ParticleTypes.hpp"

namespace zorvane::engine {

bool FieldCodec<EmitterShape>::Read(const nlohmann::json& j, EmitterShape& out, SceneContext&)
{
    return ReadEnum(j, out,
                    {{"Box", EmitterShape::Box}, {"Circle", EmitterShape::Circle}, {"Edge", EmitterShape::Edge}});
}

void RegisterParticleTypes()
{
    ParticleSystem::Reflect();
}

} // namespace zorvane::engine
