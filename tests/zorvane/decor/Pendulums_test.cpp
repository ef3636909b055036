#include "zorvane/decor/DecorWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvane::testing {
namespace {

using nlohmann::json;

struct SwingCase {
    json fields;
    float angle;
    float speed;
    int restFrames; // frames among the first 150 where sin(time * speed) is zero
};

json PendulumObject(const std::string& name, const std::string& type, const json& fields)
{
    return {{"name", name}, {"components", json::array({{{"type", type}, {"fields", fields}}})}};
}

// Both swing in world space, so the left one hangs under a turned hinge to show it.
TEST(Pendulums, MirrorEachOtherAndHangStraightWhenTheSineIsZero)
{
    const SwingCase cases[] = {{json::object(), 40.0f, 1.5f, 1},
                               {{{"angle", 25}, {"speed", engine::kPi}}, 25.0f, engine::kPi, 5}};
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        DecorWorld world;
        json hinge = {{"name", "Hinge"},
                      {"rotation", {{"z", 90}}},
                      {"children", json::array({PendulumObject("Left", "PendulumLeft", c.fields)})}};
        world.LoadObjects(json::array({hinge, PendulumObject("Right", "PendulumRight", c.fields)}));

        int restFrames = 0;
        for (int frame = 0; frame < 150; ++frame) {
            world.Frames(1);
            const float t = static_cast<float>(world.engine.TimeSinceStart());
            // Nlerp between -angle and +angle turns by this much, not by angle * sine.
            const float sine = std::sin(t * c.speed);
            const float expected =
                2.0f * std::atan(std::tan(c.angle * 0.5f * engine::kDegToRad) * sine) / engine::kDegToRad;
            const float left = ZDegrees(world.Object("Hinge/Left").Rotation());
            const float right = ZDegrees(world.Object("Right").Rotation());
            ASSERT_NEAR(left, expected, 0.01f) << "at " << t << " s";
            ASSERT_NEAR(right, -expected, 0.01f) << "at " << t << " s";
            if (std::fabs(sine) < 1e-5f) {
                ++restFrames;
                EXPECT_NEAR(engine::AngleBetween(world.Object("Hinge/Left").Rotation(), engine::Quat::Identity()), 0.0f,
                            0.01f);
            }
        }
        EXPECT_EQ(restFrames, c.restFrames);
    }
}

} // namespace
} // namespace zorvane::testing
