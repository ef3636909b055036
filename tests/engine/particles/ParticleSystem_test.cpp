/*
 * Runs a particle system in a small scene and checks how many particles are live and what they
 * hold. A test loads settings through QuietSettings, advances the world with Frames and then reads
 * the same system reference again, so an expected count depends on all the frames run since
 * loading. The counts fit thirty frames to a second: a rate of 10 yields one particle in three
 * frames. Later tests stop, pause or rewrite the pool midway and check that the cycle goes on
 * correctly.
 */
#include "engine/particles/ParticleScene.hpp"

#include "support/CaseName.hpp"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace zorvane::engine {
namespace {

class ParticleEmission : public ParticleScene, public ::testing::Test {};

// The count is of live particles, so it equals the number emitted only while none has died. The
// lifetime in use must outlast the longest row, 300 frames or ten seconds.
struct RateCase {
    float rate;
    int frames;
    int count;
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.rate << " per second for " << c.frames << " frames";
}

class ParticleRate : public ParticleScene, public ::testing::TestWithParam<RateCase> {};

// Fractions of a particle carry from frame to frame; flooring per frame or per cycle would lose them.
TEST_P(ParticleRate, EmitsTheRateOverTime)
{
    const ParticleSystem& system = Load(QuietSettings({{"emissionRate", GetParam().rate}}));
    world.Frames(GetParam().frames);
    EXPECT_EQ(system.ParticleCount(), GetParam().count);
}

// At 45 per second a frame owes 1.5 particles: one comes out in the first frame, and the half left
// over makes two in the second, 3 in all, where flooring each frame would give 2. At 0.5 per
// second the first particle falls due at frame 60, so 59 and 61 stand on either side of it. Zero
// and negative rates emit nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleRate,
                         ::testing::Values(RateCase{10, 2, 0}, RateCase{10, 3, 1}, RateCase{10, 30, 10},
                                           RateCase{10, 300, 100}, RateCase{45, 1, 1}, RateCase{45, 2, 3},
                                           RateCase{7, 90, 21}, RateCase{0.5f, 59, 0}, RateCase{0.5f, 61, 1},
                                           RateCase{0, 30, 0}, RateCase{-5, 30, 0}),
                         testing::PrintedName());

TEST_F(ParticleEmission, BurstsFireOnceInEveryCycle)
{
    const ParticleSystem& system = Load(QuietSettings({{"duration", 1}, {"bursts", {{0, 5}, {0.55, 3}}}}));
    // Frames are totals since loading. The burst at 0.55 s falls between frame 16 (0.533 s) and
    // frame 17 (0.567 s), which lifts 5 to 8. Frame 31 is in the second cycle, and 30 + 17 = 47
    // brings that cycle's later burst. Frame 30, the wrap itself, is left out because rounding
    // could put it on either side.
    const std::vector<std::pair<int, int>> framesAndCounts = {{1, 5}, {16, 5}, {17, 8}, {29, 8}, {31, 13}, {47, 16}};
    int frame = 0;
    for (const auto& [until, count] : framesAndCounts) {
        world.Frames(until - frame);
        frame = until;
        EXPECT_EQ(system.ParticleCount(), count) << "after frame " << frame;
    }
}

// A cycle shortened below the time it has already run wraps at once rather than running backwards.
TEST_F(ParticleEmission, ShortenedCycleWrapsAtOnce)
{
    ParticleSystem& system = Load(QuietSettings({{"duration", 5}, {"emissionRate", 10}, {"bursts", {{0, 3}}}}));
    // Two seconds at 10 per second give 20 and the burst adds 3. The cycle has then run 2 s, past
    // the 1 s set below.
    world.Frames(60);
    ASSERT_EQ(system.ParticleCount(), 23);
    system.duration = 1.0f;
    world.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 26); // the burst of the new cycle, and a third of a particle owed
}

TEST_F(ParticleEmission, OneShotCycleEmitsOnceAndStops)
{
    const ParticleSystem& system =
        Load(QuietSettings({{"duration", 1}, {"looping", false}, {"emissionRate", 10}, {"bursts", {{0, 4}}}}));
    world.Frames(29);
    EXPECT_TRUE(system.IsPlaying());
    world.Frames(2);
    EXPECT_FALSE(system.IsPlaying());
    world.Frames(60);
    EXPECT_EQ(system.ParticleCount(), 14);
}

TEST_F(ParticleEmission, MaxCountCapsRateAndBurstsAndRefillsAsParticlesDie)
{
    const ParticleSystem& system = Load(QuietSettings({{"maxParticles", 7},
                                                       {"emissionRate", 100},
                                                       {"bursts", {{0, 50}}},
                                                       {"startLifetimeMin", 0.5},
                                                       {"startLifetimeMax", 0.5}}));
    world.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 7);
    // Every particle of the first half second has died by now: the seven are new ones.
    world.Frames(30);
    EXPECT_EQ(system.ParticleCount(), 7);
    // Start lifetime less what remains is the age. A particle kept from the first frame would show
    // about one second here.
    for (const Particle& p : system.LiveParticles()) EXPECT_LT(p.startLifetime - p.remainingLifetime, 0.5f);
}

TEST_F(ParticleEmission, ParticlesDieWhenTheirLifetimeRunsOut)
{
    const ParticleSystem& system =
        Load(QuietSettings({{"bursts", {{0, 4}}}, {"startLifetimeMin", 1}, {"startLifetimeMax", 1}}));
    world.Frames(15);
    ASSERT_EQ(system.ParticleCount(), 4);
    // A particle already ages in the frame that emits it: the burst of frame 1 has lost 15 frames
    // after frame 15, not 14. So a lifetime of 1 s lasts through frame 29 and ends with frame 30.
    for (const Particle& p : system.LiveParticles()) EXPECT_NEAR(p.remainingLifetime, 1.0f - 15 * kFrame, 1e-5f);
    world.Frames(14);
    EXPECT_EQ(system.ParticleCount(), 4);
    world.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 0);
}

// Deaths in the middle of the pool swap the last particle in; none may be skipped or kept.
TEST_F(ParticleEmission, OnlyParticlesWithLifetimeLeftStayLive)
{
    const ParticleSystem& system =
        Load(QuietSettings({{"emissionRate", 20}, {"startLifetimeMin", 0.2}, {"startLifetimeMax", 1}}));
    for (int frame = 0; frame < 90; ++frame) {
        world.Frames(1);
        for (const Particle& p : system.LiveParticles()) {
            ASSERT_GT(p.remainingLifetime, 0.0f);
            ASSERT_LE(p.remainingLifetime, p.startLifetime);
        }
    }
    // The 90 frames are three times the longest lifetime, so the count has settled. The bound is
    // 20 for that second plus one particle at its edge.
    EXPECT_GT(system.ParticleCount(), 0);
    EXPECT_LE(system.ParticleCount(), 21); // what one second at 20 per second leaves at most
}

class ParticlePlayback : public ParticleScene, public ::testing::Test {};

TEST_F(ParticlePlayback, StopLetsParticlesRunOutAndPlayStartsANewCycle)
{
    ParticleSystem& system = Load(QuietSettings({{"emissionRate", 10},
                                                 {"bursts", {{0, 2}}},
                                                 {"startSpeedMin", 1},
                                                 {"startSpeedMax", 1},
                                                 {"startLifetimeMin", 1},
                                                 {"startLifetimeMax", 1}}));
    world.Frames(15);
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    const Particle before = Oldest(system);
    const int count = system.ParticleCount();
    world.Frames(1);
    EXPECT_EQ(system.ParticleCount(), count);
    EXPECT_GT(Oldest(system).position.y, before.position.y); // still moving
    // The youngest particle dates from frame 15 and lives 30 frames, so it is gone after these, 46
    // in all. The pool must be empty for the new burst to show alone.
    world.Frames(30);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    world.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 2); // the burst at the start of the cycle again
}

TEST_F(ParticlePlayback, ClearEmptiesThePoolAndPlayWhilePlayingKeepsTheCycle)
{
    ParticleSystem& system = Load(QuietSettings({{"emissionRate", 10}, {"bursts", {{0, 5}}}}));
    world.Frames(15);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying());
    // Play on a system that is already playing must leave the cycle time alone. A restart would
    // fire the burst at 0 again and give 15 below, not the 10 that one second of the rate brings.
    system.Play();
    world.Frames(30);
    EXPECT_EQ(system.ParticleCount(), 10); // no second burst, and the rate went on
}

class ParticleActivity : public ParticleScene, public ::testing::Test {};

TEST_F(ParticleActivity, InactiveParentKeepsTheSystemIdleUntilFirstActive)
{
    // With the root inactive the emitter below it is inactive too. The 30 idle frames count for
    // nothing: the second after activation gives 3 + 10 = 13, as from a fresh start.
    const ParticleSystem& system =
        Load(QuietSettings({{"emissionRate", 10}, {"bursts", {{0, 3}}}}), {}, {{"active", false}});
    world.Frames(30);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    world.Object("Root").SetActive(true);
    EXPECT_TRUE(system.IsPlaying());
    world.Frames(30);
    EXPECT_EQ(system.ParticleCount(), 13);
}

TEST_F(ParticleActivity, PlayOnAwakeOffWaitsForPlay)
{
    ParticleSystem& system = Load(QuietSettings({{"emissionRate", 10}, {"playOnAwake", false}}));
    world.Frames(30);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    world.Frames(30);
    EXPECT_EQ(system.ParticleCount(), 10);
}

// One way of pausing, held as a function so that the same steps test them all. The name ends up in
// the test's name, so it must be unique and free of spaces.
struct PauseCase {
    const char* name;
    std::function<void(GameObject&, ParticleSystem&, bool)> pause; // true pauses, false resumes
};

void PrintTo(const PauseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParticlePause : public ParticleScene, public ::testing::TestWithParam<PauseCase> {};

// While paused nothing moves, ages or is emitted; resuming goes on from there rather than restarting.
TEST_P(ParticlePause, FreezesAndResumesWithoutRestarting)
{
    ParticleSystem& system = Load(QuietSettings({{"emissionRate", 10},
                                                 {"bursts", {{0, 3}}},
                                                 {"startSpeedMin", 1},
                                                 {"startSpeedMax", 1},
                                                 {"gravity", {0, -1, 0}}}));
    world.Frames(15);
    // A copy, because the live range shows the pool as it is now and would later be compared with
    // itself. Speed and gravity are set so that a frame slipping through the pause changes
    // position and velocity, not just lifetime.
    const std::vector<Particle> before(system.LiveParticles().begin(), system.LiveParticles().end());
    ASSERT_EQ(before.size(), 8u);
    GetParam().pause(Emitter(), system, true);
    world.Frames(30);
    EXPECT_EQ(std::vector<Particle>(system.LiveParticles().begin(), system.LiveParticles().end()), before);
    GetParam().pause(Emitter(), system, false);
    // Half a second adds 5 to the 8 held. A restart would fire the burst again and give 16, and
    // catching up on the paused second would give 23.
    world.Frames(15);
    EXPECT_EQ(system.ParticleCount(), 13);
}

// A negative speed holds time still just as zero does. Each row must undo exactly what it did, or
// the count after resuming is wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticlePause,
    ::testing::Values(
        PauseCase{"ObjectInactive", [](GameObject& o, ParticleSystem&, bool pause) { o.SetActive(!pause); }},
        PauseCase{"SystemDisabled", [](GameObject&, ParticleSystem& s, bool pause) { s.SetEnabled(!pause); }},
        PauseCase{"SpeedZero",
                  [](GameObject&, ParticleSystem& s, bool pause) { s.SetSimulationSpeed(pause ? 0.0f : 1.0f); }},
        PauseCase{"SpeedNegative",
                  [](GameObject&, ParticleSystem& s, bool pause) { s.SetSimulationSpeed(pause ? -1.0f : 1.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

class ParticleData : public ParticleScene, public ::testing::Test {};

// The speed-up operation's path: read into a buffer of maxParticles, change velocities, write back.
TEST_F(ParticleData, WrittenParticlesAreTheOnesSimulated)
{
    ParticleSystem& system = Load(QuietSettings(
        {{"maxParticles", 50}, {"emissionRate", 10}, {"startSpeedMin", 2}, {"startSpeedMax", 2}, {"shapeAngle", 40}}));
    world.Frames(30);
    std::vector<Particle> buffer(static_cast<size_t>(system.maxParticles));
    const int n = system.GetParticles(buffer);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(std::vector<Particle>(buffer.begin(), buffer.begin() + n),
              std::vector<Particle>(system.LiveParticles().begin(), system.LiveParticles().end()));
    for (int i = 0; i < n; ++i) buffer[i].velocity = buffer[i].velocity * -3.0f;
    system.SetParticles(buffer); // the default-filled tail has no lifetime and is left out
    ASSERT_EQ(system.ParticleCount(), n);
    // Stopping leaves the written particles moving but rules out a newly emitted one, so index i
    // in the pool still stands for entry i of the buffer.
    system.Stop();
    world.Frames(1);
    for (int i = 0; i < n; ++i) {
        const Particle& p = system.LiveParticles()[static_cast<size_t>(i)];
        const Vec3 expected = buffer[i].position + buffer[i].velocity * kFrame;
        EXPECT_NEAR(p.position.x, expected.x, 1e-5f);
        EXPECT_NEAR(p.position.y, expected.y, 1e-5f);
        EXPECT_EQ(p.velocity, buffer[i].velocity);
    }
}

TEST_F(ParticleData, BuffersAndTheMaximumBoundTheCounts)
{
    ParticleSystem& system = Load(QuietSettings({{"maxParticles", 5}, {"bursts", {{0, 5}}}}));
    world.Frames(1);
    // The smaller size wins in both directions: 5 live particles read into a buffer of 3 give 3,
    // and 8 written to a system with a maximum of 5 give 5.
    std::vector<Particle> small(3);
    EXPECT_EQ(system.GetParticles(small), 3);
    EXPECT_EQ(small[2], system.LiveParticles()[2]);

    std::vector<Particle> many(8, system.LiveParticles()[0]);
    system.SetParticles(many);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.SetParticles(small);
    EXPECT_EQ(system.ParticleCount(), 3);
    // The source is part of the system's own live particles, so the write has to cope with input
    // that overlaps its target.
    system.SetParticles(system.LiveParticles().first(2));
    EXPECT_EQ(system.ParticleCount(), 2);
}

} // namespace
} // namespace zorvane::engine
