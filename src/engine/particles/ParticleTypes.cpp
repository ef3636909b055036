#include "engine/particles/ParticleTypes.hpp"

#include "engine/core/Registry.hpp"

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
    using PS = ParticleSystem;
    Registry::Define<PS>("ParticleSystem")
        .Field("emissionRate", &PS::emissionRate)
        .Field("bursts", &PS::bursts)
        .Field("duration", &PS::duration)
        .Field("looping", &PS::looping)
        .Field("playOnAwake", &PS::playOnAwake)
        .Field("startLifetimeMin", &PS::startLifetimeMin)
        .Field("startLifetimeMax", &PS::startLifetimeMax)
        .Field("startSpeedMin", &PS::startSpeedMin)
        .Field("startSpeedMax", &PS::startSpeedMax)
        .Field("startSizeMin", &PS::startSizeMin)
        .Field("startSizeMax", &PS::startSizeMax)
        .Field("startRotationMin", &PS::startRotationMin)
        .Field("startRotationMax", &PS::startRotationMax)
        .Field("startColorMin", &PS::startColorMin)
        .Field("startColorMax", &PS::startColorMax)
        .Field("shape", &PS::shape)
        .Field("shapeScale", &PS::shapeScale)
        .Field("shapeAngle", &PS::shapeAngle)
        .Field("gravity", &PS::gravity)
        .Field("simulationSpeed", &PS::simulationSpeed)
        .Field("speedModifier", &PS::speedModifier)
        .Field("maxParticles", &PS::maxParticles)
        .Field("sprite", &PS::sprite)
        .Field("sortingOrder", &PS::sortingOrder)
        .Op("Play", &PS::Play)
        .Op("Stop", &PS::Stop)
        .Op("Clear", &PS::Clear);
}

} // namespace zorvane::engine
