#pragma once

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneReader.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace zorvane::testing {

inline engine::EngineConfig WithHost(platform::HostBridge* host)
{
    engine::EngineConfig config;
    config.host = host;
    return config;
}

inline engine::EngineConfig WithSceneDirectory(std::string directory)
{
    engine::EngineConfig config;
    config.sceneDirectory = std::move(directory);
    return config;
}

// An engine on the fixed 30 fps clock with every type registered, and helpers to build
// a scene from JSON text or from code.
class World {
public:
    explicit World(engine::EngineConfig config = {}) : engine(Prepare(std::move(config))) {}

    // Reads, adds and wakes a scene written in the scene file format.
    engine::Scene& Load(const std::string& sceneJson)
    {
        std::string error;
        auto scene = engine::SceneReader::Read(nlohmann::json::parse(sceneJson), "test", error);
        if (!scene) throw std::runtime_error(error);
        engine::Scene& added = engine.AddScene(std::move(scene));
        engine.Wake(added);
        return added;
    }
    engine::GameObject& Object(const std::string& path)
    {
        for (const auto& s : engine.Scenes())
            if (engine::GameObject* o = s->Find(path)) return *o;
        throw std::runtime_error("no object " + path);
    }
    // Runs frames until engine time has reached `seconds` (frame n starts at n / 30).
    void RunUntil(double seconds)
    {
        while (engine.FrameCount() == 0 && !m_stepped) {
            engine.Step();
            m_stepped = true;
        }
        while (engine.TimeSinceStart() + 1e-9 < seconds) engine.Step();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            engine.Step();
            m_stepped = true;
        }
    }

    engine::Engine engine;

private:
    static engine::EngineConfig Prepare(engine::EngineConfig config)
    {
        RegisterModuleTypes();
        return config;
    }
    bool m_stepped = false;
};

} // namespace zorvane::testing
