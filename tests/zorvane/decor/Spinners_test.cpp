/*
 * Checks the direction and rate of each spinning component, and that spinning leaves the object in
 * place. Each case loads a tilted disc under a turned parent, records its world pose, runs ten
 * frames and compares the relative turn with the expected angle. Cases with no speed field expect
 * no turn, except DiskRoation, which turns without one.
 */
#include "zorvane/decor/DecorWorld.hpp"

#include <gtest/gtest.h>

namespace zorvane::testing {
namespace {

using nlohmann::json;

struct SpinCase {
    std::string type;
    json fields;
    // Signed turn about the disc's own z axis; for the same positive speed, RotateImage turns
    // negative and RotateImageReverse positive.
    float degreesPerSecond;
};

void PrintTo(const SpinCase& c, std::ostream* os)
{
    *os << c.type << " " << c.fields.dump();
}

class Spinners : public ::testing::TestWithParam<SpinCase> {};

// Tilted, off-centre and under a turned parent: a spin about world z or about the origin shows.
TEST_P(Spinners, TurnAboutTheirOwnForwardAxisWithoutMoving)
{
    DecorWorld world;
    world.LoadObjects(
        json::array({{{"name", "Turntable"},
                      {"position", {5, 1, 0}},
                      {"rotation", {{"z", 35}}},
                      {"children", json::array({{{"name", "Disc"},
                                                 {"position", {3, -2, 1}},
                                                 {"rotation", {{"euler", {50, 30, 10}}}},
                                                 {"components", json::array({{{"type", GetParam().type},
                                                                              {"fields", GetParam().fields}}})}}})}}}));
    const engine::GameObject& disc = world.Object("Turntable/Disc");
    // Taken before any frame runs, so it is the pose that the whole turn is measured from.
    const engine::Quat startRotation = disc.Rotation();
    const engine::Vec3 startPosition = disc.Position();

    world.Frames(10); // a third of a second

    // Multiplying by the inverse start rotation on the left cancels both the parent's turn and the
    // disc's tilt, leaving the turn in the disc's own frame.
    const engine::Quat turn = startRotation.Inverse() * disc.Rotation();
    // A rate of -180 gives -60 degrees after a third of a second, and 90 gives 30.
    const engine::Quat expected = engine::Quat::FromEulerZ(GetParam().degreesPerSecond / 3.0f);
    EXPECT_NEAR(engine::AngleBetween(turn, expected), 0.0f, 0.01f);
    EXPECT_NEAR(disc.Position().x, startPosition.x, 1e-4f);
    EXPECT_NEAR(disc.Position().y, startPosition.y, 1e-4f);
    EXPECT_NEAR(disc.Position().z, startPosition.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Spinners,
                         ::testing::Values(SpinCase{"DiskRoation", json::object(), -180.0f},
                                           SpinCase{"RotateImage", {{"speed", 90}}, -90.0f},
                                           SpinCase{"RotateImageReverse", {{"speed", 90}}, 90.0f},
                                           SpinCase{"RotateImage", json::object(), 0.0f},
                                           SpinCase{"RotateImageReverse", json::object(), 0.0f}),
                         [](const ::testing::TestParamInfo<SpinCase>& info) {
                             // Two types appear twice, so the suffix is needed to keep the test
                             // names unique.
                             return info.param.type + (info.param.fields.empty() ? "AtDefaultSpeed" : "AtSpeed90");
                         });

} // namespace
} // namespace zorvane::testing
