/*
 * Checks that a sliding component follows a sine path between two local points, once for each
 * direction. Each pass builds a parent and child from JSON, steps 100 frames and compares the
 * child's local position with a closed-form value for the same clock time. The stored end points
 * are compared last.
 */
#include "zorvane/decor/DecorWorld.hpp"

#include "zorvane/decor/BackForthMove.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvane::testing {
namespace {

using nlohmann::json;

// Under a moved, turned parent, so that mixing world and local positions shows.
TEST(BackForthMove, SlidesFromHalfWayTowardsItsOffsetOrTheReverse)
{
    const engine::Vec3 start{1.0f, 2.0f, 3.0f};
    const engine::Vec3 travel{4.0f, -2.0f, 0.5f};
    for (const bool isReverse : {false, true}) {
        SCOPED_TRACE(isReverse ? "reverse" : "forward");
        DecorWorld world;
        const json fields = {
            {"speed", 2}, {"isReverse", isReverse}, {"valueofX", 4}, {"valueofY", -2}, {"valueofZ", 0.5}};
        world.LoadObjects(json::array(
            {{{"name", "Rail"},
              {"position", {10, 0, 0}},
              {"rotation", {{"z", 30}}},
              {"children",
               json::array({{{"name", "Cart"},
                             {"position", {start.x, start.y, start.z}},
                             {"components", json::array({{{"type", "BackForthMove"}, {"fields", fields}}})}}})}}}));
        const engine::GameObject& cart = world.Object("Rail/Cart");
        const engine::Vec3 end = isReverse ? start - travel : start + travel;

        for (int frame = 0; frame < 100; ++frame) {
            world.Frames(1);
            const float t = static_cast<float>(world.engine.TimeSinceStart());
            // The sine is mapped from [-1, 1] to a weight in [0, 1]. At time zero the weight is
            // 0.5, so forward travel in x between 1 and 5 begins at 3, and reverse travel between
            // 1 and -3 begins at -1.
            const engine::Vec3 expected = engine::Lerp(start, end, (std::sin(2.0f * t) + 1.0f) * 0.5f);
            ASSERT_NEAR(cart.LocalPosition().x, expected.x, 1e-5f) << "at " << t << " s";
            ASSERT_NEAR(cart.LocalPosition().y, expected.y, 1e-5f) << "at " << t << " s";
            ASSERT_NEAR(cart.LocalPosition().z, expected.z, 1e-5f) << "at " << t << " s";
        }
        const auto& move = world.ComponentOf<BackForthMove>("Rail/Cart");
        // The inputs are exact in binary, so the end points can be compared without a tolerance.
        EXPECT_EQ(move.pos1, start);
        EXPECT_EQ(move.pos2, end);
    }
}

} // namespace
} // namespace zorvane::testing
