/*
 * Checks the way from scene text to a particle system: JSON values become typed fields, a bad
 * shape is reported and leaves the default, and operations can be called by name. The field tests
 * start a log capture, load a scene and then compare both the log and the fields, since a default
 * value alone can't tell an accepted setting from a refused one. The last test goes through
 * Registry::Invoke and reads the effect back from the system itself.
 */
#include "engine/core/Registry.hpp"
#include "engine/particles/ParticleScene.hpp"
#include "engine/particles/ParticleTypes.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace zorvane::engine {
namespace {

class ParticleSceneFields : public ParticleScene, public ::testing::Test {};

// The text is JSON rather than a string so that a row can also hold a value of another type, such
// as the number 1.
struct ShapeCase {
    nlohmann::json text;
    std::optional<EmitterShape> shape; // none: refused
};

class ParticleShapeField : public ParticleScene, public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ParticleShapeField, AcceptsExactlyTheThreeNames)
{
    // The capture must exist before Load, because the refusal is logged while the scene is read.
    // For "Circle", which is also the default, the log is the only sign that the name was
    // accepted.
    testing::LogCapture log;
    const ParticleSystem& system = Load({{"shape", GetParam().text}});
    const bool refused =
        log.Contains("Scene test: Root/Emitter/ParticleSystem: field 'shape' has a value of the wrong type");
    EXPECT_EQ(refused, !GetParam().shape);
    EXPECT_EQ(system.shape, GetParam().shape.value_or(EmitterShape::Circle)); // a refused value keeps the default
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleShapeField,
                         ::testing::Values(ShapeCase{"Box", EmitterShape::Box},
                                           ShapeCase{"Circle", EmitterShape::Circle},
                                           ShapeCase{"Edge", EmitterShape::Edge}, ShapeCase{"box", std::nullopt},
                                           ShapeCase{"Sphere", std::nullopt}, ShapeCase{"", std::nullopt},
                                           ShapeCase{1, std::nullopt}),
                         [](const auto& info) {
                             // GoogleTest needs names that are unique and not empty. The dump of
                             // "Box" includes its quotes, which are dropped, and "box" stays
                             // distinct by its case. The empty string dumps as two quotes, leaves
                             // nothing and so becomes Empty.
                             std::string name; // the scene text, letters and digits only
                             for (const char c : info.param.text.dump())
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name.empty() ? "Empty" : name;
                         });

TEST_F(ParticleSceneFields, SceneSetsEverySetting)
{
    testing::LogCapture log;
    // The fractions used here, such as 3.5, 0.25 and -9.5, are exact in binary, so the checks
    // below can compare floats for equality. A new value such as 0.1 should be compared with its
    // float literal, as the double from JSON is narrowed.
    const ParticleSystem& s = Load({{"emissionRate", 3.5},
                                    {"bursts", {{0.25, 4}, {1, 2}}},
                                    {"duration", 2.5},
                                    {"looping", false},
                                    {"playOnAwake", false},
                                    {"startLifetimeMin", 1.5},
                                    {"startLifetimeMax", 2.5},
                                    {"startSpeedMin", 0.5},
                                    {"startSpeedMax", 1.5},
                                    {"startSizeMin", 0.25},
                                    {"startSizeMax", 0.75},
                                    {"startRotationMin", -10},
                                    {"startRotationMax", 20},
                                    {"startColorMin", "#FF000080"},
                                    {"startColorMax", {0, 0, 1}},
                                    {"shape", "Box"},
                                    {"shapeScale", {2, 3, 4}},
                                    {"shapeAngle", 5},
                                    {"gravity", {0, -9.5, 0}},
                                    {"simulationSpeed", 1.25},
                                    {"speedModifier", 0.75},
                                    {"maxParticles", 42},
                                    {"sortingOrder", 3}});
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(s.emissionRate, 3.5f);
    EXPECT_EQ(s.bursts, (std::vector<Vec2>{{0.25f, 4.0f}, {1.0f, 2.0f}}));
    EXPECT_EQ(s.duration, 2.5f);
    EXPECT_FALSE(s.looping);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_EQ(std::make_pair(s.startLifetimeMin, s.startLifetimeMax), std::make_pair(1.5f, 2.5f));
    EXPECT_EQ(std::make_pair(s.startSpeedMin, s.startSpeedMax), std::make_pair(0.5f, 1.5f));
    EXPECT_EQ(std::make_pair(s.startSizeMin, s.startSizeMax), std::make_pair(0.25f, 0.75f));
    EXPECT_EQ(std::make_pair(s.startRotationMin, s.startRotationMax), std::make_pair(-10.0f, 20.0f));
    // The last two hex digits are alpha: 80 is 128. The list form below gives three components,
    // and alpha then becomes 1.
    EXPECT_EQ(s.startColorMin, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(s.startColorMax, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(s.shape, EmitterShape::Box);
    EXPECT_EQ(s.shapeScale, (Vec3{2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(s.shapeAngle, 5.0f);
    EXPECT_EQ(s.gravity, (Vec3{0.0f, -9.5f, 0.0f}));
    EXPECT_EQ(s.GetSimulationSpeed(), 1.25f);
    EXPECT_EQ(s.speedModifier, 0.75f);
    EXPECT_EQ(s.maxParticles, 42);
    EXPECT_EQ(s.sortingOrder, 3);
}

TEST_F(ParticleSceneFields, PlayStopAndClearAreOperations)
{
    ParticleSystem& system = Load(QuietSettings({{"bursts", {{0, 3}}}}));
    world.Frames(1);
    ASSERT_EQ(system.ParticleCount(), 3);
    // A loaded system is already playing, so Stop has to come first for the later Play to have an
    // effect that can be seen.
    EXPECT_TRUE(Registry::Invoke(system, "Stop", {}));
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(Registry::Invoke(system, "Clear", {}));
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(Registry::Invoke(system, "Play", {}));
    EXPECT_TRUE(system.IsPlaying());
}

} // namespace
} // namespace zorvane::engine
