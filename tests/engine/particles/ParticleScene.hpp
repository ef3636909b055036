#pragma once

#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTypes.hpp"
#include "support/World.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace zorvane::engine {

inline constexpr float kFrame = 1.0f / 30.0f; // the fixed clock's frame duration

// A system that does nothing visible by itself: no rate, a long cycle and lifetime, particles
// starting at rest at the object's origin. Tests switch on what they look at.
inline nlohmann::json QuietSettings(const nlohmann::json& overrides = nlohmann::json::object())
{
    nlohmann::json fields = {{"emissionRate", 0},       {"duration", 100},         {"startLifetimeMin", 100},
                             {"startLifetimeMax", 100}, {"startSpeedMin", 0},      {"startSpeedMax", 0},
                             {"shape", "Edge"},         {"shapeScale", {0, 0, 0}}, {"shapeAngle", 0},
                             {"maxParticles", 100000}};
    fields.update(overrides);
    return fields;
}

// A scene of "Root" holding "Emitter", which carries the particle system.
class ParticleScene {
protected:
    explicit ParticleScene(engine::EngineConfig config = {}) : world(std::move(config)) { RegisterParticleTypes(); }

    // `emitter` and `root` are extra keys of those objects ("active", "position", ...).
    ParticleSystem& Load(const nlohmann::json& fields, nlohmann::json emitter = nlohmann::json::object(),
                         nlohmann::json root = nlohmann::json::object())
    {
        emitter["name"] = "Emitter";
        emitter["components"] = {{{"type", "ParticleSystem"}, {"fields", fields}}};
        root["name"] = "Root";
        // json::array, not braces: clang reads `{x}` of one json as a copy of x.
        root["children"] = nlohmann::json::array({emitter});
        world.Load(nlohmann::json{{"name", "S"}, {"objects", nlohmann::json::array({root})}}.dump());
        return *Emitter().GetComponent<ParticleSystem>();
    }
    GameObject& Emitter() { return world.Object("Root/Emitter"); }

    testing::World world;
};

// The particle that has lived longest (the order of live particles is not kept).
inline const Particle& Oldest(const ParticleSystem& system)
{
    const auto live = system.LiveParticles();
    return *std::min_element(live.begin(), live.end(), [](const Particle& a, const Particle& b) {
        return a.startLifetime - a.remainingLifetime > b.startLifetime - b.remainingLifetime;
    });
}

} // namespace zorvane::engine
