/*
 * Checks how particle speed follows the music and the slider, first in a small scene with hand-set
 * values and then in the full edit scene with a real song. BeatDetection holds the level of the
 * highest band; on each frame ParticleSpeedController sets its system's simulation speed to that
 * level times 999 plus the slider's value. ParticleSpeedController1 has no such rule and acts only
 * when one of its methods is called. Tests of the first kind must therefore run a frame between
 * setting the inputs and reading the speed.
 */
#include "zorvane/particles/ParticleSpeedController.hpp"

#include "engine/particles/ParticleSystem.hpp"
#include "support/AudioFixtures.hpp"
#include "support/EditSceneRun.hpp"
#include "support/Fixtures.hpp"
#include "zorvane/beat/BeatDetection.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvane {
namespace {

using engine::Particle;
using engine::ParticleSystem;
using engine::Vec3;

class ParticleSpeed : public ::testing::Test {
protected:
    ParticleSpeed()
    {
        // Both systems emit nothing, so they hold only the particles a test puts in, and Follows
        // has no gravity that could change a velocity. OnAsk starts at speed 2, a value that the
        // per-frame rule would overwrite if it applied there.
        world.Load(R"({"name": "Speed", "objects": [
            {"name": "Slider", "components": [{"type": "Slider", "fields": {"maxValue": 10, "value": 1}}]},
            {"name": "BeatDetection", "components": [{"type": "BeatDetection", "fields": {"particleSlider": "Slider"}}]},
            {"name": "Follows", "components": [
                {"type": "ParticleSystem", "fields": {"emissionRate": 0, "gravity": [0, 0, 0]}},
                {"type": "ParticleSpeedController"}]},
            {"name": "OnAsk", "components": [
                {"type": "ParticleSystem", "fields": {"emissionRate": 0, "simulationSpeed": 2}},
                {"type": "ParticleSpeedController1", "fields": {"speedAccerlator": 3.5}}]}]})");
        world.Frames(1);
    }
    ParticleSystem& System(const char* object) { return *world.Object(object).GetComponent<ParticleSystem>(); }
    template <class T>
    T& Controller(const char* object)
    {
        return *world.Object(object).GetComponent<T>();
    }

    testing::World world;
};

// The slider sets the base speed and the highest band's level adds to it, 999 times over.
TEST_F(ParticleSpeed, FollowsTheBandLevelAndTheSlider)
{
    // For example, 0.01 * 999 + 1 = 10.99 and 0.002 * 999 + 4 = 5.998.
    const struct {
        float level, slider, speed;
    } cases[] = {{0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {0.01f, 1.0f, 10.99f}, {0.002f, 4.0f, 5.998f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // No song plays in this scene, so the level is written straight into the detector and
        // stays until the next case.
        BeatDetection::Instance->particleSpeed = c.level;
        world.Object("Slider").GetComponent<engine::Slider>()->SetValue(c.slider);
        world.Frames(1);
        EXPECT_NEAR(System("Follows").simulationSpeed, c.speed, 1e-4f);
    }
    EXPECT_EQ(System("OnAsk").simulationSpeed, 2.0f) << "the variant has no per-frame rule";
}

TEST_F(ParticleSpeed, BothAtZeroHoldTheParticlesStill)
{
    BeatDetection::Instance->particleSpeed = 0.0f;
    world.Object("Slider").GetComponent<engine::Slider>()->SetValue(0.0f);
    // This frame carries the speed of 0 to the system before the particle is added; without it the
    // particle could still move at the old speed.
    world.Frames(1);
    Particle moving;
    moving.velocity = {0.0f, 3.0f, 0.0f};
    moving.remainingLifetime = moving.startLifetime = 5.0f;
    System("Follows").SetParticles(std::span(&moving, 1));
    world.Frames(10);
    ASSERT_EQ(System("Follows").ParticleCount(), 1);
    // The whole particle is compared, so its remaining lifetime must stand still too, not just its
    // position.
    EXPECT_EQ(System("Follows").LiveParticles()[0], moving);
}

// The argument adds to each particle's speed along its own direction: a larger negative one
// turns it round, 0 changes nothing, and a particle at rest stays at rest.
TEST_F(ParticleSpeed, SpeedUpParticlesNewAddsToEachParticlesSpeed)
{
    // The velocity (3, 4, 0) has speed 5. Adding 5 gives 10 and doubles it to (6, 8, 0); adding -7
    // gives -2 along (0.6, 0.8, 0), which is (-1.2, -1.6, 0). For (0, -2, 0), 2 - 7 = -5 along (0,
    // -1, 0) gives (0, 5, 0).
    const struct {
        float acceleration;
        std::vector<Vec3> after;
    } cases[] = {
        {0.0f, {{3, 4, 0}, {0, 0, 0}, {0, -2, 0}}},
        {5.0f, {{6, 8, 0}, {0, 0, 0}, {0, -7, 0}}},
        {-7.0f, {{-1.2f, -1.6f, 0}, {0, 0, 0}, {0, 5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceleration);
        std::vector<Particle> particles(3);
        const Vec3 before[] = {{3, 4, 0}, {0, 0, 0}, {0, -2, 0}};
        for (int i = 0; i < 3; ++i) {
            particles[i].velocity = before[i];
            particles[i].remainingLifetime = particles[i].startLifetime = 5.0f;
        }
        System("OnAsk").SetParticles(particles);
        // No frame runs between setting the particles and reading them back, so only this call can
        // have changed their velocities.
        Controller<ParticleSpeedController1>("OnAsk").SpeedUpParticlesNew(c.acceleration);
        const auto live = System("OnAsk").LiveParticles();
        ASSERT_EQ(live.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(live[i].velocity.x, c.after[i].x, 1e-5f) << i;
            EXPECT_NEAR(live[i].velocity.y, c.after[i].y, 1e-5f) << i;
        }
    }
}

TEST_F(ParticleSpeed, SpeedUpParticlesSetsTheSceneModifierWhateverTheArgument)
{
    // The 100 is ignored: the modifier takes the 3.5 that the scene gives in speedAccerlator.
    Controller<ParticleSpeedController1>("OnAsk").SpeedUpParticles(100.0f);
    EXPECT_EQ(System("OnAsk").speedModifier, 3.5f);
}

// In the edit scene the vibration listener hears the song from the start, so a song with
// treble drives the open theme's particles faster than the slider alone.
TEST(ParticleSpeedInTheEditScene, TheSongSpeedsTheThemesParticlesUp)
{
    const std::string folder = testing::TempFolder("particle_speed_song");
    std::string error;
    const auto song =
        testing::WriteAudioFixture(folder, "treble", testing::ToneAudio(44100, {9000.0, 9000.0}, 4.0, 0.8f),
                                   platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    // The descriptor ends in an empty thumbnail part, which does not keep the song from playing.
    testing::EditSceneRun run({{"transitionThemeName", "Lovely Rain"}, {"audioPath", *song + "?Treble?"}});
    auto& rain = run.Get<ParticleSystem>("ThemeUI/ThemePortion/LovelyRain/Rain");
    // Read once, since nothing in the loop moves the slider.
    const float slider = BeatDetection::Instance->particleSlider->Value();
    float fastest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        run.world->Frames(1);
        // The rule is checked against the level of the same frame, whatever that level is; the
        // tolerance is wider here because the factor of 999 enlarges rounding differences.
        EXPECT_NEAR(rain.simulationSpeed, BeatDetection::Instance->particleSpeed * 999.0f + slider, 1e-3f);
        fastest = std::max(fastest, rain.simulationSpeed);
    }
    // Exceeding the slider by more than 1 takes a level above 1/999, about 0.001, in at least one
    // of the 60 frames.
    EXPECT_GT(fastest, slider + 1.0f) << "fastest " << fastest;
}

} // namespace
} // namespace zorvane
