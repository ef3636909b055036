/*
 * Simulates particle systems on a fixed clock of 30 frames a second and compares them with closed
 * formulas. A test loads a scene from quiet settings plus the few it wants to study, advances
 * whole frames and then reads the live particles. Where a value is exactly predictable, such as a
 * path, an age or a count, it is compared within a small tolerance. Where it is drawn at random,
 * many particles are checked both for staying within the limits and for filling most of the range,
 * since values stuck at one point would pass the limits alone. The seeded runs show that the
 * random draws can be repeated.
 */
#include "engine/particles/ParticleScene.hpp"

#include "support/CaseName.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace zorvane::engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct ShapeCase {
    const char* shape;
    Vec3 shapeScale;
    // Whether a local point (before shapeScale) lies inside the shape, and its extent along x.
    bool (*inside)(Vec3 local, Vec3 scale);
    // Half of shapeScale.x for a box or an edge, but the full shapeScale.x for a circle, where it
    // is the radius.
    float halfWidth;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same namespace as
// the type.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.shape;
}

class ParticleShapes : public ParticleScene, public ::testing::TestWithParam<ShapeCase> {};
class ParticleShapeArea : public ParticleScene, public ::testing::Test {};

// Spawn points are recovered in the object's local space, so ignoring the object's position,
// rotation or scale lands them outside the shape; directions stay within the spread.
TEST_P(ParticleShapes, SpawnInsideTheShapeAndLeaveWithinTheSpread)
{
    const ShapeCase& c = GetParam();
    const float spread = 20.0f;
    const ParticleSystem& system = Load(QuietSettings({{"shape", c.shape},
                                                       {"shapeScale", {c.shapeScale.x, c.shapeScale.y, c.shapeScale.z}},
                                                       {"shapeAngle", spread},
                                                       {"startSpeedMin", 2},
                                                       {"startSpeedMax", 2},
                                                       {"bursts", {{0, 400}}}}),
                                        {{"position", {10, -5, 0}}, {"rotation", {{"z", 30}}}, {"scale", {2, 3, 1}}});
    world.Frames(1);
    ASSERT_EQ(system.ParticleCount(), 400);
    const GameObject& emitter = Emitter();
    // Undoes only the emitter's rotation; position and scale are taken out separately below.
    const Quat toLocal = emitter.Rotation().Inverse();
    float minX = 0.0f, maxX = 0.0f, widest = 0.0f;
    for (const Particle& p : system.LiveParticles()) {
        // With constant velocity, stepping back by the particle's age gives the point where it was
        // born, however long it has flown.
        const Vec3 spawn = p.position - p.velocity * (p.startLifetime - p.remainingLifetime);
        // Placement scales, rotates and then translates, so this undoes the steps in reverse
        // order. The factors 1/2 and 1/3 cancel the emitter's scale of 2 and 3.
        const Vec3 local = (toLocal * (spawn - emitter.Position())) * Vec3{0.5f, 1.0f / 3.0f, 1.0f};
        ASSERT_TRUE(c.inside(local, c.shapeScale)) << local.x << ", " << local.y << ", " << local.z;
        minX = std::min(minX, local.x);
        maxX = std::max(maxX, local.x);

        // The scale is not undone here: dividing by the uneven 2 and 3 would tilt the direction
        // and falsify the angle.
        const Vec3 heading = (toLocal * p.velocity).Normalized();
        const bool circle = std::string(c.shape) == "Circle";
        // Close to the centre the outward direction is mostly rounding noise, so the angle is not
        // judged there.
        if (circle && local.Magnitude() < 1e-3f) continue;
        // A circle sends particles outward from its centre, the other shapes along the object's
        // own up axis.
        const Vec3 base = circle ? Vec3{local.x, local.y, 0.0f}.Normalized() : Vec3{0.0f, 1.0f, 0.0f};
        // Rounding can push the dot product of two unit vectors slightly above 1, where acos
        // returns NaN.
        const float degrees = std::acos(std::min(1.0f, Dot(heading, base))) / kDegToRad;
        ASSERT_LE(degrees, spread + 0.05f);
        widest = std::max(widest, degrees);
    }
    // Some of the 400 points must come near both ends: for the box, with half width 2, below -1.6
    // and above 1.6. In the same way the widest angle must exceed 16 of the 20 degrees.
    EXPECT_LT(minX, -0.8f * c.halfWidth);
    EXPECT_GT(maxX, 0.8f * c.halfWidth);
    EXPECT_GT(widest, 0.8f * spread);
}

// Absorbs the rounding of the trip into world space and back.
constexpr float kEps = 1e-4f;

bool InBox(Vec3 p, Vec3 s)
{
    return std::abs(p.x) <= s.x / 2 + kEps && std::abs(p.y) <= s.y / 2 + kEps && std::abs(p.z) <= s.z / 2 + kEps;
}
// The disc lies flat in the xy plane, and only s.x counts, as its radius.
bool InDisc(Vec3 p, Vec3 s)
{
    return std::hypot(p.x, p.y) <= s.x + kEps && std::abs(p.z) <= kEps;
}
bool OnSegment(Vec3 p, Vec3 s)
{
    return std::abs(p.x) <= s.x / 2 + kEps && std::abs(p.y) <= kEps && std::abs(p.z) <= kEps;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ParticleShapes, ::testing::Values(
    ShapeCase{"Box", {4, 2, 1}, InBox, 2.0f}, ShapeCase{"Circle", {3, 0, 0}, InDisc, 3.0f},
    ShapeCase{"Edge", {5, 0, 0}, OnSegment, 2.5f}),
    [](const auto& info) { return std::string(info.param.shape); });
// clang-format on

// Half the disc's area lies within R/sqrt(2) of the centre: a radius drawn evenly would put 71% there.
TEST_F(ParticleShapeArea, CircleSpreadsPointsEvenlyOverItsArea)
{
    const ParticleSystem& system =
        Load(QuietSettings({{"shape", "Circle"}, {"shapeScale", {2, 2, 2}}, {"bursts", {{0, 1000}}}}));
    world.Frames(1);
    // The object is at the origin and the particles are at rest, so the distance from the origin
    // is the distance from the disc's centre.
    const auto inner = std::count_if(system.LiveParticles().begin(), system.LiveParticles().end(),
                                     [](const Particle& p) { return p.position.Magnitude() < 2.0f / std::sqrt(2.0f); });
    // For 1000 points at even odds the standard deviation is about 16, so 60 leaves ample room for
    // chance while the roughly 707 of an even radius would still fail.
    EXPECT_NEAR(static_cast<double>(inner), 500.0, 60.0);
}

struct MotionCase {
    float rotation; // of the object, degrees about z
    Vec3 gravity;
    float speedModifier;
};

void PrintTo(const MotionCase& c, std::ostream* os)
{
    *os << "turned " << c.rotation << ", gravity (" << c.gravity.x << ", " << c.gravity.y << "), modifier "
        << c.speedModifier;
}

class ParticleKinematics : public ParticleScene, public ::testing::TestWithParam<MotionCase> {};

// After t seconds a particle launched at v0 is at origin + m(v0 t + g t²/2) with velocity
// v0 + g t, whatever the frame rate: a plain Euler step would be off by g t dt / 2.
TEST_P(ParticleKinematics, MovesOnTheExactPath)
{
    const MotionCase& c = GetParam();
    const ParticleSystem& system = Load(QuietSettings({{"bursts", {{0, 1}}},
                                                       {"startSpeedMin", 3},
                                                       {"startSpeedMax", 3},
                                                       {"gravity", {c.gravity.x, c.gravity.y, c.gravity.z}},
                                                       {"speedModifier", c.speedModifier}}),
                                        {{"position", {1, 2, 0}}, {"rotation", {{"z", c.rotation}}}});
    world.Frames(30);
    ASSERT_EQ(system.ParticleCount(), 1);
    const float t = 30 * kFrame;
    // Particles leave along the object's up axis, so a turn of 90 degrees makes the launch
    // velocity (-3, 0, 0). Gravity is not turned with the object.
    const Vec3 v0 = Quat::FromEulerZ(c.rotation) * Vec3{0.0f, 3.0f, 0.0f};
    const Particle& p = system.LiveParticles()[0];
    // The modifier scales the displacement but not the stored velocity. With gravity (2, -10),
    // modifier 0.5 and t = 1, the path is (1, -2) · 0.5, so the particle ends at (1.5, 1) with
    // velocity (2, -7).
    ExpectNear(p.position, Vec3{1.0f, 2.0f, 0.0f} + (v0 * t + c.gravity * (0.5f * t * t)) * c.speedModifier, 1e-4f);
    ExpectNear(p.velocity, v0 + c.gravity * t, 1e-4f);
}

// A modifier of 0 pins the particle to its start while gravity still changes its velocity.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleKinematics,
                         ::testing::Values(MotionCase{0, {}, 1}, MotionCase{0, {0, -10, 0}, 1},
                                           MotionCase{90, {0, -10, 0}, 1}, MotionCase{0, {2, -10, 0}, 0.5f},
                                           MotionCase{0, {0, -10, 0}, 0}, MotionCase{-45, {}, 2}),
                         testing::PrintedName());

struct SpeedCase {
    float speed;
    int frames;
};

void PrintTo(const SpeedCase& c, std::ostream* os)
{
    *os << "speed " << c.speed << " for " << c.frames << " frames";
}

class ParticleSimulationSpeed : public ParticleScene, public ::testing::TestWithParam<SpeedCase> {};

// After one frame at speed 1 the speed changes through the SimulationSpeed interface: emission,
// motion and ageing all then run on simulated time.
TEST_P(ParticleSimulationSpeed, ScalesEmissionMotionAndAgeing)
{
    ParticleSystem& system = Load(QuietSettings({{"emissionRate", 10},
                                                 {"bursts", {{0, 1}}},
                                                 {"startSpeedMin", 3},
                                                 {"startSpeedMax", 3},
                                                 {"gravity", {0, -10, 0}}}));
    world.Frames(1);
    SimulationSpeed& control = system;
    control.SetSimulationSpeed(GetParam().speed);
    world.Frames(GetParam().frames);
    // One frame at speed 1, then the rest at the new speed, with a negative speed counting as 0.
    // Speed 2 for 15 frames gives 31/30 s.
    const float t = kFrame * (1.0f + static_cast<float>(GetParam().frames) * std::max(GetParam().speed, 0.0f));
    // The burst adds one particle to the steady emission: at 31/30 s that is 1 + floor(10.33) =
    // 11.
    EXPECT_EQ(system.ParticleCount(), 1 + static_cast<int>(std::floor(10.0f * t)));
    // The burst particle was born at time 0, so its age is the whole simulated time. It has to be
    // searched for because live particles keep no order.
    const Particle& first = Oldest(system);
    const float y = 3.0f * t - 5.0f * t * t;
    // The tolerance grows with the distance because float error does: speed 10.99 for 20 frames
    // takes the particle to about -249, where the limit is near 0.0026.
    EXPECT_NEAR(first.position.y, y, 1e-4f + 1e-5f * std::abs(y));
    EXPECT_NEAR(first.remainingLifetime, 100.0f - t, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleSimulationSpeed,
                         ::testing::Values(SpeedCase{0, 30}, SpeedCase{-1, 30}, SpeedCase{0.5f, 30}, SpeedCase{1, 30},
                                           SpeedCase{2, 15}, SpeedCase{3, 10}, SpeedCase{10.99f, 20}),
                         testing::PrintedName());

class ParticleBirth : public ParticleScene, public ::testing::Test {};

// At speed 10 one frame simulates a third of a second: the ten particles born in it lie along their
// path by birth time instead of in a clump at the emitter.
TEST_F(ParticleBirth, ParticlesBornInOneFrameAreSpreadOverIt)
{
    const ParticleSystem& system = Load(
        QuietSettings({{"emissionRate", 30}, {"simulationSpeed", 10}, {"startSpeedMin", 3}, {"startSpeedMax", 3}}));
    world.Frames(1);
    ASSERT_EQ(system.ParticleCount(), 10);
    std::vector<float> heights;
    for (const Particle& p : system.LiveParticles()) heights.push_back(p.position.y);
    // Sorted because live particles come in no fixed order.
    std::sort(heights.begin(), heights.end());
    // Births are 1/30 s apart and the speed is 3, so neighbours are 0.1 apart. The last one is
    // born just as the frame ends and is still at height 0; the first has risen for 0.3 s to 0.9.
    for (size_t k = 0; k < heights.size(); ++k) EXPECT_NEAR(heights[k], 0.1f * static_cast<float>(k), 1e-4f);
}

// Every start value drawn; the seed of the engine decides them all.
const nlohmann::json kVaried = QuietSettings({{"shape", "Circle"},
                                              {"shapeScale", {2, 2, 2}},
                                              {"shapeAngle", 30},
                                              {"emissionRate", 300},
                                              {"startSpeedMin", 1},
                                              {"startSpeedMax", 4},
                                              {"startLifetimeMin", 3},
                                              {"startLifetimeMax", 5},
                                              {"startSizeMin", 0.5},
                                              {"startSizeMax", 2},
                                              {"startRotationMin", -90},
                                              {"startRotationMax", 90},
                                              {"startColorMin", {1, 0, 0, 0.5}},
                                              {"startColorMax", {0, 1, 0.5, 1}}});

// Owns a complete world for one run, so two runs share no random state through it. The seed goes
// in through the base constructor because the world is built there.
class SeededRun : public ParticleScene {
public:
    explicit SeededRun(uint64_t seed) : ParticleScene(Config(seed)) {}
    std::vector<Particle> Run()
    {
        const ParticleSystem& system = Load(kVaried);
        world.Frames(20);
        // Returns copies, since the particle system goes away with this object, which callers use
        // as a temporary.
        return {system.LiveParticles().begin(), system.LiveParticles().end()};
    }

private:
    // Static because it is called before the base class has been constructed.
    static EngineConfig Config(uint64_t seed)
    {
        EngineConfig config;
        config.seed = seed;
        return config;
    }
};

TEST(ParticleRandom, SameSeedGivesTheSameParticles)
{
    const std::vector<Particle> first = SeededRun(7).Run();
    // 300 a second for 20 frames is 200, and none has reached the shortest lifetime of 3 s. The
    // size check also keeps two empty runs from passing as equal.
    ASSERT_EQ(first.size(), 200u);
    EXPECT_EQ(SeededRun(7).Run(), first);
    EXPECT_NE(SeededRun(8).Run(), first);
}

class ParticleStartValues : public ParticleScene, public ::testing::Test {};

TEST_F(ParticleStartValues, StayWithinTheirRangesAndSpanThem)
{
    const ParticleSystem& system = Load(kVaried);
    // Ten frames emit about 100 particles, all far younger than the shortest lifetime, so the
    // sample is not skewed by early deaths.
    world.Frames(10);
    // Collects the lowest and highest value seen. The starting bounds are inverted, so the first
    // value replaces both, and a span that took no value does not count as spanned.
    struct Span {
        float min, max, low = 1e9f, high = -1e9f;
        void Take(float v)
        {
            EXPECT_GE(v, min - 1e-4f);
            EXPECT_LE(v, max + 1e-4f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // At least 80% of the range must be covered: for speed, more than 2.4 of the 3 units.
        [[nodiscard]] bool Spanned() const { return high - low > 0.8f * (max - min); }
    };
    Span speed{1, 4}, lifetime{3, 5}, size{0.5f, 2}, rotation{-90, 90}, blend{0, 1};
    ASSERT_GE(system.ParticleCount(), 100);
    for (const Particle& p : system.LiveParticles()) {
        // The length of the velocity gives back the drawn speed, whatever direction the spread
        // chose.
        speed.Take(p.velocity.Magnitude());
        lifetime.Take(p.startLifetime);
        size.Take(p.size);
        rotation.Take(p.rotation);
        // One blend between the two colours for all channels, not a blend per channel.
        const float t = p.color.g;
        // Green runs from 0 to 1 between the two colours, so it is the blend itself. At 0.25 the
        // colour must be (0.75, 0.25, 0.125, 0.625).
        blend.Take(t);
        EXPECT_NEAR(p.color.r, 1.0f - t, 1e-5f);
        EXPECT_NEAR(p.color.b, 0.5f * t, 1e-5f);
        EXPECT_NEAR(p.color.a, 0.5f + 0.5f * t, 1e-5f);
    }
    // The lower limits all differ, so printing one tells which span failed.
    for (const Span* s : {&speed, &lifetime, &size, &rotation, &blend}) EXPECT_TRUE(s->Spanned()) << s->min;
}

} // namespace
} // namespace zorvane::engine
