/*
 * Sends a hand-made spectrum to five theme listeners in one scene and checks the scale, colour,
 * `particleSpeed` and log lines they leave behind. The fixture loads the scene and runs a frame
 * before any event is raised, so the components have had their first run. Listeners handle the
 * bands one after another, so what remains is the effect of band 11. BarVisualizer is tested
 * apart, in its own world, because it reads the sound output instead of the detector's events.
 */
#include "zorvane/beat/ThemeListeners.hpp"

#include "engine/audio/AudioSource.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zorvane {
namespace {

// The odd starting values show what a listener keeps: the x scale of 7 and the green of 0.4 must
// survive an event.
constexpr const char* kScene = R"({"name": "S", "objects": [
    {"name": "Song", "components": [{"type": "AudioSource"}, {"type": "AudioProcessor"}]},
    {"name": "Demo", "components": [{"type": "BeatDetectionDemo", "fields": {"beatAccerlator": 3}}]},
    {"name": "Holi", "scale": [7, 1, 1], "components": [{"type": "HoliBeatDetection"}]},
    {"name": "Ram", "components": [{"type": "RamParticleSpeed"}]},
    {"name": "Navratri", "components": [{"type": "Image", "fields": {"color": [0.2, 0.4, 0.6, 1]}},
                                        {"type": "NavratriBeatDetection"}]},
    {"name": "Transition", "components": [{"type": "BeatDetectionTransition"}]}]})";

class ThemeListenersTest : public ::testing::Test {
protected:
    ThemeListenersTest()
    {
        world.Load(kScene);
        world.Frames(1);
        detector = world.Object("Song").GetComponent<AudioProcessor>();
    }
    void Spectrum(float highest)
    {
        std::array<float, 12> bands{0.5f, 0.4f, 0.3f, 0.9f, 0.1f, 0.2f, 0.7f, 0.3f, 0.6f, 0.8f, 0.05f, highest};
        detector->onSpectrum.Invoke(bands);
    }
    testing::World world;
    AudioProcessor* detector = nullptr;
};

TEST_F(ThemeListenersTest, EachEndsInTheStateOfTheHighestBand)
{
    // Created after the fixture has loaded the scene, so only lines from this one spectrum are
    // counted.
    testing::LogCapture log;
    Spectrum(0.02f);
    EXPECT_EQ(world.Object("Holi").LocalScale(), (engine::Vec3{7, 2, 0}));
    // The scale is 50 times the level plus 1: 0.02 gives 2, and in the tests below 0.1 gives 6 and
    // 0.3 gives 16.
    EXPECT_EQ(world.Object("Ram").LocalScale(), (engine::Vec3{2, 2, 0}));
    // `beatAccerlator` times the level: 3 * 0.02.
    EXPECT_EQ(world.Object("Demo").LocalScale(), (engine::Vec3{1, 0.06f, 0}));
    const engine::Color navratri = world.Object("Navratri").GetComponent<engine::Image>()->color;
    EXPECT_FLOAT_EQ(navratri.a, 19.98f) << "not clamped";
    EXPECT_FLOAT_EQ(navratri.g, 0.4f);
    EXPECT_FLOAT_EQ(BeatDetectionTransition::Instance->particleSpeed, 0.02f);
    EXPECT_FLOAT_EQ(HoliBeatDetection::Instance->particleSpeed, 0.02f);
    EXPECT_EQ(log.Count("Spectrum!!!"), 36) << "twelve bands each for three listeners";
    EXPECT_EQ(log.Count("Navratri 19.98"), 1);
    // Beyond the 36 shared lines this leaves 12, one for each band.
    EXPECT_EQ(log.lines.size(), 48u);
}

TEST_F(ThemeListenersTest, DisabledListenersStillFollowAndOnlyTheDemoLogsBeats)
{
    testing::LogCapture log;
    world.Object("Ram").GetComponent<RamParticleSpeed>()->SetEnabled(false);
    Spectrum(0.1f);
    EXPECT_EQ(world.Object("Ram").LocalScale(), (engine::Vec3{6, 6, 0}));
    detector->onBeat.Invoke();
    EXPECT_EQ(log.Count("Beat!!!"), 1);
}

TEST_F(ThemeListenersTest, ADestroyedListenerIsSkipped)
{
    world.engine.Destroy(&world.Object("Holi"));
    // Lets the destruction complete before the event is raised; the remaining listeners must still
    // be reached.
    world.Frames(1);
    Spectrum(0.3f);
    EXPECT_EQ(world.Object("Ram").LocalScale(), (engine::Vec3{16, 16, 0}));
}

TEST(BarVisualizer, HeightFollowsTheSummedLoudnessOfTheOutput)
{
    testing::World world;
    world.Load(R"({"name": "S", "objects": [
        {"name": "Song", "components": [{"type": "AudioSource"}]},
        {"name": "Bar", "scale": [1, 3, 1], "components": [{"type": "BarVisualizer", "fields": {"minValue": 2}}]}]})");
    world.Frames(2);
    EXPECT_EQ(world.Object("Bar").LocalScale(), (engine::Vec3{2, 3, 2})) << "silence keeps the starting height";
    // A full-scale square wave: every sample is +1 or -1.
    std::vector<float> square(44100 * 2);
    // Samples are interleaved and 200 is even, so left and right always carry the same value.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 200) % 2 ? 1.0f : -1.0f;
    auto* song = world.Object("Song").GetComponent<engine::AudioSource>();
    song->clip = std::make_shared<engine::AudioClip>(44100, 2, std::move(square));
    song->Play();
    world.Frames(2);
    // The loudness adds 50 to the starting height of 3 and does not replace it.
    EXPECT_NEAR(world.Object("Bar").LocalScale().y, 50.0f + 3.0f, 1e-3f);
}

} // namespace
} // namespace zorvane
