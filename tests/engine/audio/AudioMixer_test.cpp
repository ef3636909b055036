/*
 * Checks the mix that an engine's mixer renders for each frame: how many samples it makes, how
 * sources add up in it, what can be read back from it and what reaches an output device. Tests
 * build an audio world, configure the mixer if needed, play clips with known values and step
 * frames, then compare taps, output data or device pulls with those values. Ramp clips let a
 * sample be traced to its place in the clip. Configuring has to come before the first frame,
 * because rendering fixes the format.
 */
#include "engine/audio/AudioMixer.hpp"

#include "engine/audio/AudioSettings.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioWorld.hpp"
#include "platform/audio/TestAudioDevice.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

namespace zorvane::engine {
namespace {

using testing::AudioWorld;
using testing::RampClip;
using testing::RampValue;
using testing::TapLog;

// A sample rate and a frame rate; in some pairs the first is not a multiple of the second.
struct AccountingCase {
    int rate;
    int fps;
};

class MixerFrameAccounting : public ::testing::TestWithParam<AccountingCase> {};

// Compares the tap's report for each frame with a share worked out from the clock. At 44100 Hz and
// 24 fps a frame is 1837.5 samples long, so frames of 1837 and 1838 alternate and no fraction is
// lost.
TEST_P(MixerFrameAccounting, RendersExactlyEachFramesShareOfSamples)
{
    const auto [rate, fps] = GetParam();
    EngineConfig config;
    config.clock = std::make_unique<FixedClock>(fps);
    AudioWorld world(std::move(config));
    ASSERT_TRUE(world.Mixer().Configure({rate, SpeakerMode::Stereo}));
    AudioSource& source = world.AddSource("Song", RampClip(rate, 1, 1000));
    // Looping keeps the short clip playing for all three seconds, so the tap is called in every
    // frame.
    source.loop = true;
    TapLog tap;
    tap.Attach(source);
    source.Play();

    for (int64_t frame = 0; frame < 3 * fps; ++frame) {
        world.Frames(1);
        // Both ends are rounded down from the total since the start, so rounding never adds up: at
        // 44100 and 24, frame 0 covers 0 to 1837 and frame 1 covers 1837 to 3675.
        const int64_t start = frame * rate / fps;
        const int64_t end = (frame + 1) * rate / fps;
        ASSERT_EQ(tap.firstIndices.size(), static_cast<size_t>(frame + 1));
        ASSERT_EQ(tap.firstIndices.back(), start) << "frame " << frame;
        // Indices count frames while the tap's sizes count single values, hence the factor of two
        // for stereo.
        ASSERT_EQ(tap.sizes.back(), static_cast<size_t>((end - start) * 2)) << "frame " << frame;
    }
    EXPECT_EQ(world.Mixer().RenderedFrames(), 3 * rate); // three seconds, not a sample more or less
}

INSTANTIATE_TEST_SUITE_P(Rates, MixerFrameAccounting,
                         ::testing::Values(AccountingCase{44100, 30}, AccountingCase{48000, 30},
                                           AccountingCase{44100, 24}, AccountingCase{22050, 60}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "At" + std::to_string(info.param.fps);
                         });

// Works with constant clips, so the expected sum holds wherever the clips are read: 0.4 * 0.5 +
// 0.1 = 0.3 on both channels, the mono clip feeding each of them. The muted source would add
// another 0.3.
TEST(AudioMixer, SumsSourcesAfterVolumeAndMute)
{
    AudioWorld world;
    AudioSource& half = world.AddSource("Half", testing::ConstantClip(44100, 1, 44100, 0.4f));
    AudioSource& muted = world.AddSource("Muted", testing::ConstantClip(44100, 2, 44100, 0.3f));
    AudioSource& full = world.AddSource("Full", testing::ConstantClip(44100, 2, 44100, 0.1f));
    half.volume = 0.5f;
    muted.mute = true;
    half.Play();
    muted.Play();
    full.Play();
    // Two frames render 2940 samples, so the 500 read back lie wholly inside the playing part.
    world.Frames(2);

    std::vector<float> out(500);
    for (int channel = 0; channel < 2; ++channel) {
        world.Mixer().GetOutputData(out, channel);
        for (const float v : out) ASSERT_FLOAT_EQ(v, 0.3f) << "channel " << channel;
    }
    EXPECT_TRUE(muted.IsPlaying()); // muted, not stopped
}

TEST(AudioMixer, OutputDataIsTheLatestSamplesOfTheMix)
{
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", RampClip(44100, 2, 44100));
    // Filled with -1 so that the zeros checked next must have been written by the call.
    std::vector<float> out(2000, -1.0f);
    world.Mixer().GetOutputData(out, 1);
    for (const float v : out) ASSERT_EQ(v, 0.0f); // nothing rendered yet

    source.Play();
    world.Frames(1); // 1470 frames: the first 530 asked for lie before the start
    world.Mixer().GetOutputData(out, 1);
    for (int i = 0; i < 530; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (int i = 530; i < 2000; ++i) ASSERT_EQ(out[i], RampValue(i - 530, 1)) << i;

    world.Frames(1);
    world.Mixer().GetOutputData(out, 0);
    // 2940 frames exist now and the buffer holds the last 2000, so its first value is frame 940 of
    // the clip. The other channel is read this time.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(out[i], RampValue(2940 - 2000 + i, 0)) << i;
}

TEST(AudioMixer, SpectrumOfTheMixReadsItsTone)
{
    // 128 bins come from a window of 256 samples. The sine makes exactly 10 cycles in 256 samples,
    // so its energy sits in the centre of bin 10 wherever the window begins.
    constexpr int kBins = 128;
    constexpr int kBin = 10;
    AudioWorld world;
    std::vector<float> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * kBin * static_cast<double>(i) / (2 * kBins)));
    AudioSource& source = world.AddSource("Song", std::make_shared<const AudioClip>(44100, 1, std::move(sine)));
    source.Play();
    world.Frames(3);

    std::vector<float> spectrum(kBins);
    world.Mixer().GetSpectrumData(spectrum, 1, FftWindow::Hamming);
    EXPECT_NEAR(spectrum[kBin], 1.0f, 1e-3f);
    // Five bins away lies well outside the window function's main lobe, so next to nothing may
    // leak there.
    EXPECT_LT(spectrum[kBin + 5], 1e-3f);
}

// The static settings report what the current mixer is set to: first its defaults, then the
// accepted configuration. A refused one must leave them unchanged.
TEST(AudioMixer, FollowsItsConfigurationUntilItRuns)
{
    AudioWorld world;
    EXPECT_EQ(AudioSettings::OutputSampleRate(), 44100);
    EXPECT_EQ(static_cast<int>(AudioSettings::GetSpeakerMode()), 2);
    ASSERT_TRUE(world.Mixer().Configure({48000, SpeakerMode::Mono}));
    EXPECT_EQ(AudioSettings::OutputSampleRate(), 48000);
    EXPECT_EQ(static_cast<int>(AudioSettings::GetSpeakerMode()), 1);

    world.Frames(1);
    // One frame of 1/30 s at 48000 Hz.
    EXPECT_EQ(world.Mixer().RenderedFrames(), 1600);
    EXPECT_FALSE(world.Mixer().Configure({44100, SpeakerMode::Stereo})); // the time line is fixed now
    EXPECT_EQ(AudioSettings::OutputSampleRate(), 48000);
}

TEST(AudioMixer, BelongsToOneEngine)
{
    // Held by pointer so that the first engine is fully gone before the second is built. The
    // settings and frame count must not carry over.
    auto first = std::make_unique<AudioWorld>();
    ASSERT_TRUE(first->Mixer().Configure({48000, SpeakerMode::Mono}));
    first->Frames(2);
    first.reset();
    // A new engine, perhaps at the same address, starts with a new mixer.
    AudioWorld second;
    EXPECT_EQ(second.Mixer().SampleRate(), 44100);
    EXPECT_EQ(second.Mixer().RenderedFrames(), 0);
    second.Frames(1);
    EXPECT_EQ(second.Mixer().RenderedFrames(), 1470);
}

// A real-time clock whose frame times the test sets.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::vector<double> times) : m_times(std::move(times)) {}
    // Checked access: running more frames than the list has times throws instead of reading past
    // it.
    double TimeOfFrame(int64_t frameIndex) override { return m_times.at(static_cast<size_t>(frameIndex)); }
    [[nodiscard]] bool IsFixed() const override { return false; }
    // At 48000 Hz this is 800 sample frames, the lead that the mixer renders beyond a frame's
    // start in the test below.
    [[nodiscard]] float NominalDelta() const override { return 1.0f / 60.0f; }

private:
    std::vector<double> m_times;
};

TEST(AudioMixerDevice, PlaysTheRenderedMixInOrderThroughABoundedRing)
{
    platform::TestAudioDevice device; // outlives the engine, which stops it
    EngineConfig config;
    // The last step is far longer than a nominal frame, which is what overfills the ring.
    config.clock = std::make_unique<ManualClock>(std::vector<double>{0.0, 0.02, 0.2});
    AudioWorld world(std::move(config));
    ASSERT_TRUE(world.Mixer().Configure({48000, SpeakerMode::Stereo}));
    ASSERT_TRUE(world.Mixer().AttachDevice(device, 4096));
    ASSERT_TRUE(device.Running());
    EXPECT_EQ(device.Format().sampleRate, 48000);
    EXPECT_EQ(device.Format().channels, 2);
    AudioSource& source = world.AddSource("Song", RampClip(48000, 2, 20000));
    source.Play();

    // The second frame starts at 0.02 s, which is sample 960, and 960 + 800 = 1760.
    world.Frames(2); // up to one nominal frame past each frame's start: 800, then 1760 frames
    const std::vector<float> first = device.Pull(1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(first[i * 2 + 1], RampValue(i, 1)) << i;
    // 1760 frames were rendered and 1000 are taken, so 760 are left; the other 240 come back as
    // silence and count as missing.
    const std::vector<float> second = device.Pull(1000);
    for (int i = 0; i < 760; ++i) ASSERT_EQ(second[i * 2], RampValue(1000 + i, 0)) << i;
    for (int i = 760 * 2; i < 2000; ++i) ASSERT_EQ(second[i], 0.0f) << i; // ran dry: silence
    EXPECT_EQ(world.Mixer().MissingFrames(), 240);

    // 0.2 s is sample 9600, plus 800 makes 10400, less the 1760 already rendered leaves 8640.
    world.Frames(1); // a long frame: 8640 frames, of which the ring holds 4096
    EXPECT_EQ(world.Mixer().DroppedFrames(), 8640 - 4096);
    const std::vector<float> third = device.Pull(4096);
    // The ring was empty, so it takes the first 4096 frames and drops the rest: what was queued
    // continues without a gap and the newest samples are lost.
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(third[i * 2], RampValue(1760 + i, 0)) << i;
    EXPECT_EQ(source.TimeSamples(), 10400); // the play position follows the clock, not the device

    world.Mixer().DetachDevice();
    EXPECT_FALSE(device.Running());
}

TEST(AudioMixerDevice, HandsSamplesToAnotherThreadInOrder)
{
    platform::TestAudioDevice device;
    AudioWorld world;
    ASSERT_TRUE(world.Mixer().Configure({44100, SpeakerMode::Mono}));
    ASSERT_TRUE(world.Mixer().AttachDevice(device, 2048));
    // Four seconds of ramp outlast the 90 frames, which are three seconds, so the values rise
    // throughout.
    world.AddSource("Song", RampClip(44100, 1, 44100 * 4)).Play();

    std::atomic<bool> done = false;
    std::vector<float> heard;
    std::thread player([&] {
        for (;;) {
            // Read before the pull, not after: once it is true, everything has been rendered, so
            // the pull that follows sees the final content of the ring.
            const bool last = done.load(); // one more pull once the frames are done, whatever the scheduling
            for (const float v : device.Pull(256))
                if (v != 0.0f) heard.push_back(v);
            if (last) return;
        }
    });
    world.Frames(90);
    done = true;
    // The list is written by the other thread alone until the join; after it, reading here needs
    // no lock.
    player.join();

    // Dropped and missing frames are allowed; torn or reordered ones are not.
    ASSERT_FALSE(heard.empty());
    for (size_t i = 1; i < heard.size(); ++i) ASSERT_LT(heard[i - 1], heard[i]) << i;
}

} // namespace
} // namespace zorvane::engine

namespace zorvane::engine {
namespace {

// Unlike `mute`, which takes a source out of the mix, `speakerMuted` only keeps it from the
// device. Both outputs are read after the same frames.
TEST(AudioMixerSpeakerMute, KeepsAMutedSourceOffTheDeviceButInTheMix)
{
    testing::World world;
    platform::TestAudioDevice device;
    AudioMixer& mixer = AudioMixer::Of(world.engine);
    ASSERT_TRUE(mixer.AttachDevice(device));
    world.Load(R"({"name": "S", "objects": [{"name": "Song", "components": [{"type": "AudioSource"}]}]})");
    auto* song = world.Object("Song").GetComponent<AudioSource>();
    song->clip = std::make_shared<AudioClip>(44100, 2, std::vector<float>(44100 * 2, 0.25f));
    song->speakerMuted = true;
    song->Play();
    world.Frames(3);
    std::vector<float> latest(64);
    mixer.GetOutputData(latest, 0);
    EXPECT_FLOAT_EQ(latest.back(), 0.25f) << "analysis and recording still hear it";
    const std::vector<float> played = device.Pull(2 * 1470);
    for (float v : played) ASSERT_EQ(v, 0.0f) << "the speaker does not";
    // The device is declared after the world and is therefore destroyed first, so the mixer has to
    // let go of it here.
    mixer.DetachDevice();
}

} // namespace
} // namespace zorvane::engine
