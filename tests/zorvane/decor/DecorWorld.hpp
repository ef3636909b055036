#pragma once

#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/decor/DecorTypes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace zorvane::testing {

// A test world that also knows the decoration types.
class DecorWorld : public World {
public:
    explicit DecorWorld(int fps = 30) : World(Config(fps)) { RegisterDecorTypes(); }

    // Loads a scene of these root objects (scene format); a field the reader refuses fails the test.
    engine::Scene& LoadObjects(const nlohmann::json& objects)
    {
        const LogCapture log;
        engine::Scene& scene = Load(nlohmann::json{{"name", "DecorTest"}, {"objects", objects}}.dump());
        for (const std::string& line : log.lines) ADD_FAILURE() << "while loading: " << line;
        return scene;
    }

    template <class T>
    T& ComponentOf(const std::string& path)
    {
        T* found = Object(path).GetComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }

private:
    static engine::EngineConfig Config(int fps)
    {
        engine::EngineConfig config;
        config.clock = std::make_unique<engine::FixedClock>(fps);
        return config;
    }
};

// The signed turn about z, in degrees within [-180, 180], of a rotation about z alone.
inline float ZDegrees(engine::Quat q)
{
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    return 2.0f * std::atan2(q.z, q.w) / engine::kDegToRad;
}

} // namespace zorvane::testing
