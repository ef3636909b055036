/*
 * Checks how BeatDetection reacts to the detector's two events: a spectrum sets `particleSpeed`,
 * and a beat starts a shake if the chosen mode asks for one. Start loads the scene and runs one
 * frame, then most tests raise the events by hand, so the outcome does not depend on audio
 * analysis. The last test plays a generated clip instead, to show the level moving with the music
 * and holding still once the song is paused.
 */
#include "zorvane/beat/BeatDetection.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/effects/EffectTypes.hpp"
#include "engine/tween/TweenManager.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/beat/AudioProcessor.hpp"
#include "zorvane/effects/EffectsController.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace zorvane {
namespace {

// A detector on the song, the effect choice whose beat mode the listener reads, a shake
// (disabled, so it shakes only when asked) and the listener itself, disabled or not.
std::string Scene(bool listenerEnabled)
{
    // The 0.7 matches none of the levels the tests send by hand, so an untouched `particleSpeed`
    // can be told from one set by an event.
    return std::string(R"({"name": "S", "objects": [
        {"name": "Song", "components": [{"type": "AudioSource"}, {"type": "AudioProcessor"}]},
        {"name": "Photo", "components": [{"type": "EffectsController"}, {"type": "ShakeTween", "enabled": false}]},
        {"name": "Listener", "components": [{"type": "BeatDetection", "enabled": )") +
           (listenerEnabled ? "true" : "false") + R"(, "fields": {"particleSpeed": 0.7}}]}]})";
}

class BeatDetectionTest : public ::testing::Test {
protected:
    void Start(bool listenerEnabled)
    {
        // Registration comes before Load, whose JSON refers to these components by type name.
        engine::RegisterEffectTypes();
        EffectsController::Reflect();
        BeatDetection::Reflect();
        world.Load(Scene(listenerEnabled));
        world.Frames(1);
        detector = world.Object("Song").GetComponent<AudioProcessor>();
        listener = world.Object("Listener").GetComponent<BeatDetection>();
    }
    void Spectrum(float highest)
    {
        // `highest` means the last band, not the loudest. Band 3 holds 0.9, so a listener taking
        // the maximum or the mean would fail when 0.02 is sent.
        const std::array<float, 12> bands{0.5f, 0.4f, 0.3f, 0.9f, 0.1f, 0.2f, 0.7f, 0.3f, 0.6f, 0.8f, 0.05f, highest};
        detector->onSpectrum.Invoke(bands);
    }
    // Declared before `world`, so it is already capturing when the world is built and is destroyed
    // after it.
    testing::LogCapture quiet; // the scene's own traces; a test captures what it checks
    testing::World world;
    AudioProcessor* detector = nullptr;
    BeatDetection* listener = nullptr;
};

TEST_F(BeatDetectionTest, SubscribesWhenFirstRunAndThenFollowsTheHighestBandEvenWhileDisabled)
{
    Start(false);
    Spectrum(0.3f);
    EXPECT_EQ(listener->particleSpeed, 0.7f) << "not subscribed before it first runs: the scene's value stays";
    listener->SetEnabled(true);
    // Enabling alone is not enough; the subscription is made when the component first runs, which
    // takes a frame.
    world.Frames(1);
    Spectrum(0.02f);
    EXPECT_EQ(listener->particleSpeed, 0.02f) << "band 11, whatever the lower bands hold";
    listener->SetEnabled(false);
    Spectrum(0.4f);
    EXPECT_EQ(listener->particleSpeed, 0.4f);
}

TEST_F(BeatDetectionTest, LogsTheBeatModeWhenEnabledAndForgetsItWhenDisabled)
{
    // No frame runs after this, so both the log line and `currentEffect` must change inside
    // SetEnabled itself.
    Start(false);
    testing::LogCapture log;
    listener->SetEnabled(true);
    EXPECT_EQ(listener->currentEffect, "");
    listener->SetEnabled(false);
    // Chosen while the listener is disabled; the next enable has to pick it up.
    EffectsController::Instance->selectedBeat = "vibration";
    listener->SetEnabled(true);
    EXPECT_EQ(listener->currentEffect, "vibration");
    listener->SetEnabled(false);
    EXPECT_EQ(listener->currentEffect, "");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Enabled!!!   1", "Enabled!!!   1vibration"}));
}

struct ModeCase {
    const char* name;
    std::optional<std::string> selectedBeat;
    // Tweens active in the whole engine right after one beat. The scene's own ShakeTween is
    // disabled and adds none.
    size_t shakes;
};

class BeatDetectionMode : public BeatDetectionTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BeatDetectionMode, ShakesOncePerBeatOnlyInTheVibrationMode)
{
    Start(true);
    // Set after the listener was enabled, so a shake here proves that the mode is read at the beat
    // and not taken from what was stored on enabling.
    EffectsController::Instance->selectedBeat = GetParam().selectedBeat;
    detector->onBeat.Invoke();
    EXPECT_EQ(world.engine.Tweens().ActiveCount(), GetParam().shakes);
}

// The match is exact: a capital letter or a trailing blank counts as another mode, and so does
// having no choice at all.
INSTANTIATE_TEST_SUITE_P(Modes, BeatDetectionMode,
                         ::testing::Values(ModeCase{"Vibration", "vibration", 1}, ModeCase{"Nothing", "nothing", 0},
                                           ModeCase{"CapitalVibration", "Vibration", 0},
                                           ModeCase{"VibrationWithATrailingBlank", "vibration ", 0},
                                           ModeCase{"NoneChosen", std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a playing song the level follows the music; paused, the detector raises no events.
TEST_F(BeatDetectionTest, APausedSongLeavesParticleSpeedAlone)
{
    Start(true);
    // About 17.5 kHz, in the highest band, its loudness swelling every 0.14 s.
    std::vector<float> samples(44100 * 4);
    // 2.5 radians per sample at 44100 Hz is about 17.5 kHz. The slow sine repeats every 6283
    // samples, and the product peaks at 0.8, within full scale.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.4f * std::sin(static_cast<float>(i) * 2.5f) * (1.0f + std::sin(static_cast<float>(i) * 1e-3f));
    auto* song = world.Object("Song").GetComponent<engine::AudioSource>();
    song->clip = std::make_shared<engine::AudioClip>(44100, 1, std::move(samples));
    song->Play();
    world.Frames(10);
    const float playing = listener->particleSpeed;
    world.Frames(1);
    EXPECT_NE(listener->particleSpeed, playing) << "the level moves while the song plays";
    song->Pause();
    // The frames before the snapshot let a level still on its way at the pause arrive; after that
    // not even a small change is accepted.
    world.Frames(2);
    const float paused = listener->particleSpeed;
    world.Frames(10);
    EXPECT_EQ(listener->particleSpeed, paused);
}

} // namespace
} // namespace zorvane
