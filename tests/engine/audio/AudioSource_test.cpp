/*
 * Follows single audio sources through the mixer: when they are first heard, how they end, loop,
 * pause and resample, what spectrum and taps report, and how an object's life starts and stops
 * them. Most tests attach a tap, play a ramp clip and step frames, then compare the tapped samples
 * and the play position with the ramp. Two counts have to be kept apart: the source's position in
 * its clip, and the index on the mixer's time line, which runs on while the source is silent. At
 * 44100 Hz one frame is 1470 samples.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioWorld.hpp"
#include "engine/audio/ClipReader.hpp"
#include "engine/core/Time.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvane::engine {
namespace {

using testing::AudioWorld;
using testing::RampClip;
using testing::RampValue;
using testing::TapLog;

// Plays a source from its per-frame hook in a chosen frame and notes the play position that
// each of its hooks sees.
class PlaysInFrame : public Behaviour {
public:
    // Not owned; to be set before the object joins the engine, since the hook uses it in each
    // frame.
    AudioSource* source = nullptr;
    int64_t frame = 0;
    std::vector<int64_t> seen;
    void Update() override
    {
        // Taken before the call to Play, so the entry for the chosen frame still shows the
        // position from before it.
        seen.push_back(source->TimeSamples());
        if (Time::FrameCount() == frame) source->Play();
    }
};

TEST(AudioSourcePlayback, IsFirstHeardInTheFrameAfterTheHookThatPlaysIt)
{
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", RampClip(44100, 1, 44100));
    TapLog tap;
    tap.Attach(source);
    auto object = std::make_unique<GameObject>("Starter");
    auto& starter = object->AddComponent<PlaysInFrame>();
    starter.source = &source;
    starter.frame = 3;
    // Moving the pointer hands over ownership but leaves the object where it is, so `starter`
    // stays usable below.
    world.world.engine.AddObject(std::move(object));

    world.Frames(6);
    // A frame is mixed before its hooks run. Play in frame 3 comes too late for that frame's mix;
    // frame 4 renders the first 1470 samples, and its hook already sees them.
    EXPECT_EQ(starter.seen, (std::vector<int64_t>{0, 0, 0, 0, 1470, 2940}));
    // The indices are on the mixer's time line, so the clip's first sample sits at the start of
    // frame 4.
    EXPECT_EQ(tap.firstIndices, (std::vector<int64_t>{4 * 1470, 5 * 1470}));
    EXPECT_EQ(tap.samples.front(), RampValue(0, 0));
}

// The clip of 2000 frames needs one full frame of 1470 and 530 of the next. Reaching the end stops
// the source and sets its position back to 0.
TEST(AudioSourcePlayback, StopsAtTheEndOfItsClip)
{
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", RampClip(44100, 1, 2000));
    TapLog tap;
    tap.Attach(source);
    source.Play();

    world.Frames(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 1470);
    world.Frames(1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
    world.Frames(2);

    // Just two calls, the second one short: the tap receives no padding after the end and nothing
    // in the idle frames.
    ASSERT_EQ(tap.sizes, (std::vector<size_t>{1470 * 2, 530 * 2})); // stereo output
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(tap.samples[i * 2], RampValue(i, 0)) << i;
        ASSERT_EQ(tap.samples[i * 2 + 1], RampValue(i, 0)) << i; // mono on both speakers
    }
    // The mix itself goes on without the source, so its latest frame must be pure silence.
    std::vector<float> last(1470);
    world.Mixer().GetOutputData(last, 0);
    EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](float v) { return v == 0.0f; }));
}

TEST(AudioSourcePlayback, LoopsBackToItsStart)
{
    AudioWorld world;
    // Shorter than one frame of 1470, so the loop point falls inside a rendered block and a block
    // may cross it more than once.
    AudioSource& source = world.AddSource("Song", RampClip(44100, 1, 1000));
    source.loop = true;
    TapLog tap;
    tap.Attach(source);
    source.Play();
    world.Frames(3);

    EXPECT_TRUE(source.IsPlaying());
    // 4410 frames played, less four whole rounds, leaves 410.
    EXPECT_EQ(source.TimeSamples(), 3 * 1470 % 1000);
    ASSERT_EQ(tap.samples.size(), 3u * 1470 * 2);
    for (int i = 0; i < 3 * 1470; ++i) ASSERT_EQ(tap.samples[i * 2], RampValue(i % 1000, 0)) << i;
}

TEST(AudioSourcePlayback, PausesAndResumesWhereItWas)
{
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", RampClip(44100, 1, 44100));
    TapLog tap;
    tap.Attach(source);
    source.Play();
    world.Frames(1);
    source.Pause();
    world.Frames(2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 1470);
    // Still the one call from before the pause: a paused source renders nothing, not even silence.
    EXPECT_EQ(tap.firstIndices.size(), 1u);

    source.UnPause();
    world.Frames(1);
    EXPECT_EQ(source.TimeSamples(), 2940);
    ASSERT_EQ(tap.firstIndices.size(), 2u);
    EXPECT_EQ(tap.firstIndices[1], 3 * 1470); // the mixer's time line ran on meanwhile
    // The second call starts 1470 stereo frames into the collected samples and goes on with clip
    // frame 1470, so nothing was skipped or repeated.
    EXPECT_EQ(tap.samples[1470 * 2], RampValue(1470, 0));

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
    source.UnPause(); // a stopped source is not paused
    EXPECT_FALSE(source.IsPlaying());
}

// A clip format and the speaker mode it is played to; the mixer itself stays at 44100 Hz.
struct ResampleCase {
    int clipRate;
    int clipChannels;
    SpeakerMode mode;
};

class AudioSourceResampling : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(AudioSourceResampling, InterpolatesTheClipAtTheMixerRate)
{
    const ResampleCase& c = GetParam();
    AudioWorld world;
    // Done before any frame runs, since the mixer refuses a new format after that.
    ASSERT_TRUE(world.Mixer().Configure({44100, c.mode}));
    const int channels = static_cast<int>(c.mode);
    AudioSource& source = world.AddSource("Song", RampClip(c.clipRate, c.clipChannels, c.clipRate));
    TapLog tap;
    tap.Attach(source);
    source.Play();
    world.Frames(2);

    // Two output frames of 1470 advance the clip by their share, rounded down: 3200 for 48000 Hz,
    // 1470 for 22050 Hz and 533 for 8000 Hz.
    EXPECT_EQ(source.TimeSamples(), int64_t{2940} * c.clipRate / 44100);
    ASSERT_EQ(tap.samples.size(), static_cast<size_t>(2940 * channels));
    for (int j = 0; j < 2940; ++j) {
        // Usually falls between two clip samples: at 22050 Hz, output frame 1 reads position 0.5.
        // Working from j each time keeps rounding from building up over the run.
        const double x = static_cast<double>(j) * c.clipRate / 44100.0; // where output frame j reads the clip
        for (int ch = 0; ch < channels; ++ch) {
            // A mono clip has only channel 0, which then serves both speakers; a stereo clip keeps
            // its sides apart.
            float expected = RampValue(x, c.clipChannels == 1 ? 0 : ch);
            // Going from stereo to mono averages the two sides, which keeps the level within the
            // range of the clip.
            if (channels == 1 && c.clipChannels == 2) expected = (RampValue(x, 0) + RampValue(x, 1)) / 2.0f;
            ASSERT_NEAR(tap.samples[j * channels + ch], expected, 1e-6f) << "frame " << j << " channel " << ch;
        }
    }
}

// Covers a clip slower than the mixer, a faster one, one with an uneven ratio, and one at the same
// rate where only the channels are folded.
INSTANTIATE_TEST_SUITE_P(Rates, AudioSourceResampling,
                         ::testing::Values(ResampleCase{22050, 1, SpeakerMode::Stereo},
                                           ResampleCase{48000, 2, SpeakerMode::Stereo},
                                           ResampleCase{8000, 2, SpeakerMode::Stereo},
                                           ResampleCase{44100, 2, SpeakerMode::Mono}),
                         [](const auto& info) {
                             // Test names may hold only letters and digits, so the parts are
                             // joined without separators, as in "22050Hz1ChannelsToStereo".
                             return std::to_string(info.param.clipRate) + "Hz" +
                                    std::to_string(info.param.clipChannels) + "ChannelsTo" +
                                    (info.param.mode == SpeakerMode::Mono ? "Mono" : "Stereo");
                         });

// Builds a mono tone at the mixer's default rate, so playback reads it sample for sample without
// interpolation.
AudioClipPtr SineClip(double hz, double seconds)
{
    std::vector<float> samples(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / 44100));
    return std::make_shared<const AudioClip>(44100, 1, std::move(samples));
}

std::vector<float> Spectrum(const AudioSource& source)
{
    // Starts at -1, a value the tests never expect, so a bin left unwritten shows up.
    std::vector<float> bins(1024, -1.0f);
    source.GetSpectrumData(bins, 0, FftWindow::BlackmanHarris);
    return bins;
}

TEST(AudioSourceSpectrum, CoversTheLatestOutputEndingAtThePlayPosition)
{
    AudioWorld world;
    const AudioClipPtr clip = SineClip(1000.0, 1.0);
    AudioSource& source = world.AddSource("Song", clip);
    const std::vector<float> zeros(1024, 0.0f);
    EXPECT_EQ(Spectrum(source), zeros);
    source.Play();
    // Play alone produces no samples, so the window is still all zeros until a frame is rendered.
    EXPECT_EQ(Spectrum(source), zeros); // playing, but nothing rendered yet

    // The analysis by hand: the 2048 samples up to the play position, zeros before the start.
    platform::FrequencyAnalyzer analyzer(1024, FftWindow::BlackmanHarris);
    ClipReader reader(clip);
    const auto expectedAt = [&](int64_t position) {
        std::vector<float> window(2048, 0.0f);
        // Places clip sample i so that the play position falls at the window's end. At position
        // 1470, sample 0 lands at index 578 and the zeros before it remain; at 2940 the window
        // holds samples 892 to 2939.
        for (int64_t i = std::max<int64_t>(0, position - 2048); i < position; ++i)
            window[static_cast<size_t>(i - (position - 2048))] = reader.SampleAt(static_cast<size_t>(i));
        std::vector<float> bins(1024);
        analyzer.Compute(window, bins);
        return bins;
    };
    world.Frames(1);
    // Compared exactly rather than within a tolerance: both sides must feed the same samples to
    // the same analysis.
    EXPECT_EQ(Spectrum(source), expectedAt(1470));
    world.Frames(1);
    EXPECT_EQ(Spectrum(source), expectedAt(2940));
    source.Pause();
    world.Frames(1);
    EXPECT_EQ(Spectrum(source), expectedAt(2940)); // paused: still the last samples played
}

// Plays the source and takes the spectrum after each of 12 frames. It leaves the source playing,
// so a caller who wants a second run from the start has to stop it first.
std::vector<std::vector<float>> SpectraOfARun(AudioWorld& world, AudioSource& source)
{
    std::vector<std::vector<float>> spectra;
    source.Play();
    for (int frame = 0; frame < 12; ++frame) {
        world.Frames(1);
        spectra.push_back(Spectrum(source));
    }
    return spectra;
}

TEST(AudioSourceSpectrum, RepeatsExactlyOnEveryRun)
{
    const AudioClipPtr clip = SineClip(440.0, 2.0);
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", clip);
    const auto first = SpectraOfARun(world, source);
    // Guards the comparisons below: the first window is partly zeros and the last is full, so
    // equal runs cannot come from a spectrum that never changes.
    EXPECT_NE(first.front(), first.back());
    source.Stop();
    EXPECT_EQ(SpectraOfARun(world, source), first); // a restart starts from zeros again

    AudioWorld other;
    // A separate engine must give the same values, so nothing in them may depend on earlier runs
    // or on the world.
    EXPECT_EQ(SpectraOfARun(other, other.AddSource("Song", clip)), first);
}

TEST(AudioSourceTaps, SeeExactlyWhatWasRendered)
{
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", RampClip(44100, 2, 3000));
    source.volume = 0.5f;
    TapLog all;
    all.Attach(source);
    int selfRemovingCalls = 0;
    int selfRemoving = 0;
    // The id is known only once AddOutputTap returns, so the lambda captures the variable by
    // reference and reads it when called. It removes itself during its own call, which must not
    // disturb the other tap.
    selfRemoving = source.AddOutputTap([&](std::span<const float>, int64_t) {
        ++selfRemovingCalls;
        source.RemoveOutputTap(selfRemoving);
    });
    source.Play();
    // 4410 frames of time for a clip of 3000, which gives tap blocks of 1470, 1470 and 60.
    world.Frames(3);

    EXPECT_EQ(selfRemovingCalls, 1);
    ASSERT_EQ(all.samples.size(), 3000u * 2);
    // The tap sits behind the volume, so it sees the halved values that go into the mix.
    for (int i = 0; i < 3000; ++i)
        for (int c = 0; c < 2; ++c) ASSERT_EQ(all.samples[i * 2 + c], RampValue(i, c) * 0.5f) << i;
    EXPECT_EQ(all.firstIndices, (std::vector<int64_t>{0, 1470, 2940}));
    // Alone in the mix, the source's last 60 frames start the mix's last frame; silence follows.
    std::vector<float> mix(1470);
    world.Mixer().GetOutputData(mix, 1);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(mix[i], all.samples[(2940 + i) * 2 + 1]) << i;
    for (int i = 60; i < 1470; ++i) ASSERT_EQ(mix[i], 0.0f) << i;
}

TEST(AudioSourceLifecycle, PlaysOnAwakeAndStopsWhenItsObjectIsHidden)
{
    AudioWorld world;
    auto object = std::make_unique<GameObject>("Song");
    auto& source = object->AddComponent<AudioSource>();
    // Fields are set before the object joins the engine, because joining it is what starts
    // playback.
    source.clip = RampClip(44100, 1, 44100);
    source.playOnAwake = true;
    GameObject& added = world.world.engine.AddObject(std::move(object));
    EXPECT_TRUE(source.IsPlaying());
    world.Frames(1);
    EXPECT_EQ(source.TimeSamples(), 1470);

    // Hiding stops the source rather than pausing it, so showing it again plays from 0 and not
    // from 1470.
    added.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    world.Frames(1);
    std::vector<float> mix(100);
    world.Mixer().GetOutputData(mix, 0);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float v) { return v == 0.0f; }));

    added.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.TimeSamples(), 0);
}

// The clip is a second long and only four frames run, so silence at the end can only come from the
// source having left, not from the clip running out.
TEST(AudioSourceLifecycle, LeavesTheMixWhenDestroyed)
{
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", testing::ConstantClip(44100, 1, 44100, 0.5f));
    source.Play();
    world.Frames(1);
    world.world.engine.Destroy(&source);
    world.Frames(3);
    std::vector<float> mix(1470);
    world.Mixer().GetOutputData(mix, 0);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float v) { return v == 0.0f; }));
}

// An explicit Play without a clip is logged and leaves the source stopped.
TEST(AudioSourceLifecycle, RefusesToPlayWithoutAClip)
{
    testing::LogCapture log;
    AudioWorld world;
    AudioSource& source = world.AddSource("Song", nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains("AudioSource on 'Song': Play failed: no clip"));
}

TEST(AudioSourceLifecycle, ReadsItsFieldsFromAScene)
{
    testing::LogCapture log;
    AudioWorld world;
    world.world.Load(R"({"name": "Song", "objects": [{"name": "Player", "components": [
        {"type": "AudioSource", "fields": {"loop": true, "mute": true, "volume": 0.25, "playOnAwake": true}}]}]})");
    auto* source = world.world.Object("Player").GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->mute);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    EXPECT_TRUE(source->playOnAwake);
    // Unlike an explicit Play, starting on awake without a clip passes quietly, which the empty
    // log confirms.
    EXPECT_FALSE(source->IsPlaying()); // its clip comes from code later
    // The streamed text is evaluated only if the check fails, so `front` is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

} // namespace
} // namespace zorvane::engine
