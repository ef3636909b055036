#include "engine/particles/ParticleTypes.hpp"

namespace zorvane::engine {

bool FieldCodec<EmitterShape>::Read(const nlohmann::json& j, EmitterShape& out, SceneContext&)
{
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "Box") out = EmitterShape::Box;
    else if (s == "Circle") out = EmitterShape::Circle;
    else if (s == "Edge") out = EmitterShape::Edge;
    else return false;
    return true;
}

void RegisterParticleTypes()
{
    ParticleSystem::Reflect();
}

} // namespace zorvane::engine
