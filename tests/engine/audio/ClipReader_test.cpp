#include "engine/audio/AudioWorld.hpp"
#include "engine/audio/ClipReader.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

namespace zorvane::engine {
namespace {

using platform::AudioFileFormat;
using platform::PcmAudio;

// Small enough that a few seconds of song go through the ring many times over.
constexpr ClipStreaming kTight{.startSeconds = 0.25, .aheadSeconds = 0.1};
const platform::DecodeOptions kWhole{.keepSixteenBit = true};

// The whole decode's samples as a reader sees them.
std::vector<float> Expected(const PcmAudio& pcm)
{
    if (pcm.samples16.empty()) return pcm.samples;
    std::vector<float> out;
    for (const int16_t s : pcm.samples16) out.push_back(static_cast<float>(s) * (1.0f / 32768.0f));
    return out;
}

// Compares samples [from, to) read in order with the whole decode's, stopping at the first
// difference.
void ExpectSame(ClipReader& reader, const std::vector<float>& expected, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (reader.SampleAt(i) != expected[i]) return ADD_FAILURE() << "sample " << i << " of " << expected.size();
}

struct SongCase {
    std::string name;
    AudioFileFormat format;
    int sampleRate;
    int channels;
};

class ClipReaderSong : public ::testing::TestWithParam<SongCase> {
protected:
    void SetUp() override
    {
        if (!platform::AudioEncoderAvailable(GetParam().format)) GTEST_SKIP() << "cannot encode " << GetParam().name;
        const SongCase& c = GetParam();
        std::string error;
        // Clicks every 0.3 s over a tone: a sample in the wrong place shows.
        PcmAudio song = testing::ClickAudio(c.sampleRate, c.channels, 3.0, 0.3, 0.1);
        const PcmAudio tone = testing::ToneAudio(c.sampleRate, std::vector<double>(c.channels, 330.0), 3.0, 0.05f);
        for (size_t i = 0; i < song.samples.size(); ++i) song.samples[i] += tone.samples[i];
        path = testing::WriteAudioFixture(testing::TempFolder("clip_reader_" + c.name), "song", song, c.format, error)
                   .value_or("");
        ASSERT_FALSE(path.empty()) << error;
        const platform::AudioDecodeResult whole = platform::DecodeAudioFile(path, kWhole);
        ASSERT_TRUE(whole.audio) << whole.error;
        pcm = *whole.audio;
        expected = Expected(pcm);
    }
    std::string path;
    PcmAudio pcm;
    std::vector<float> expected;
};

TEST_P(ClipReaderSong, StreamsTheSamplesOfTheWholeDecodeInEveryOrderAPlayerReadsThem)
{
    std::string error;
    const AudioClipPtr clip = AudioClip::Load(path, error, kTight);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_EQ(clip->SampleCount(), pcm.FrameCount());
    EXPECT_EQ(clip->Frequency(), pcm.sampleRate);
    EXPECT_EQ(clip->Channels(), pcm.channels);

    ClipReader reader(clip);
    const size_t all = expected.size();
    const size_t middle = all / 2 / pcm.channels * pcm.channels;
    {
        SCOPED_TRACE("first pass, to the very last sample");
        ExpectSame(reader, expected, 0, all);
    }
    {
        SCOPED_TRACE("a restart from the start, as Play does");
        ExpectSame(reader, expected, 0, all);
    }
    {
        SCOPED_TRACE("back to the middle, past the kept start");
        ExpectSame(reader, expected, middle, all);
    }
    {
        SCOPED_TRACE("a loop: the last frame, the first, then the last again");
        const size_t last = all - static_cast<size_t>(pcm.channels);
        ExpectSame(reader, expected, last, all);
        ExpectSame(reader, expected, 0, static_cast<size_t>(pcm.channels));
        ExpectSame(reader, expected, last, all);
        ExpectSame(reader, expected, 0, all);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipReaderSong,
                         ::testing::Values(SongCase{"Wav", AudioFileFormat::Wav, 44100, 2},
                                           SongCase{"WavMono", AudioFileFormat::Wav, 22050, 1},
                                           SongCase{"Flac", AudioFileFormat::Flac, 48000, 2},
                                           SongCase{"Mp3", AudioFileFormat::Mp3, 44100, 2},
                                           SongCase{"M4a", AudioFileFormat::M4a, 44100, 2},
                                           SongCase{"OggVorbis", AudioFileFormat::OggVorbis, 44100, 1}),
                         [](const auto& info) { return info.param.name; });

// Every reader of the song (the mixer's output, the recorder's tap, the detector's spectrum)
// sees the source's rendered buffers: streamed or whole, they must not differ by a bit, through
// resampling, a loop's wrap and a restart.
TEST(ClipReader, APlayingSourceRendersTheStreamedSongExactlyAsTheWholeOne)
{
    std::string error;
    const auto path =
        testing::WriteAudioFixture(testing::TempFolder("clip_reader_source"), "song",
                                   testing::ClickAudio(22050, 1, 2.0, 0.25, 0.05), AudioFileFormat::Wav, error);
    ASSERT_TRUE(path) << error;
    const AudioClipPtr streamed = AudioClip::Load(*path, error, kTight);
    const AudioClipPtr whole = AudioClip::Load(testing::ReadFileBytes(*path), error);
    ASSERT_TRUE(streamed && whole) << error;
    ASSERT_TRUE(streamed->IsStreamed());

    const auto render = [](const AudioClipPtr& clip) {
        testing::AudioWorld world;
        AudioSource& source = world.AddSource("Song", clip);
        source.loop = true;
        testing::TapLog taps;
        taps.Attach(source);
        source.Play();
        world.Frames(100); // 3.3 s: through the end and round again
        source.Stop();
        source.Play();
        world.Frames(40);
        return taps.samples;
    };
    const std::vector<float> fromStream = render(streamed);
    ASSERT_EQ(fromStream.size(), 140u * 1470 * 2);
    EXPECT_TRUE(fromStream == render(whole));
}

TEST(ClipReader, ASongThatFitsInItsStartIsHeldWhole)
{
    std::string error;
    const auto path = testing::WriteAudioFixture(testing::TempFolder("clip_reader_short"), "beep",
                                                 testing::ToneAudio(44100, {440.0}, 0.2), AudioFileFormat::Wav, error);
    ASSERT_TRUE(path) << error;
    const AudioClipPtr clip = AudioClip::Load(*path, error, kTight);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->IsStreamed());
    EXPECT_EQ(clip->SampleCount(), 8820);
}

// The file is checked when the clip loads; what happens to it afterwards must not crash a
// player: a removed file still plays (it stays open), a file cut short plays up to the cut,
// then silence, logged once.
TEST(ClipReader, AFileChangedAfterLoadingPlaysWhatItStillHoldsThenSilence)
{
    std::string error;
    const std::string folder = testing::TempFolder("clip_reader_changed");
    const auto path = testing::WriteAudioFixture(folder, "song", testing::ClickAudio(44100, 2, 2.0, 0.25, 0.05),
                                                 AudioFileFormat::Wav, error);
    ASSERT_TRUE(path) << error;
    const std::vector<float> expected = Expected(*platform::DecodeAudioFile(*path, kWhole).audio);
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(*path);

    const AudioClipPtr removed = AudioClip::Load(*path, error, kTight);
    ASSERT_TRUE(removed) << error;
    std::filesystem::remove(*path);
    testing::LogCapture log;
    ClipReader fromRemoved(removed);
    ExpectSame(fromRemoved, expected, 0, expected.size());

    ASSERT_TRUE(testing::WriteFileBytes(*path, bytes));
    const AudioClipPtr cut = AudioClip::Load(*path, error, kTight);
    ASSERT_TRUE(cut) << error;
    const size_t cutAt = bytes.size() / 2;
    std::filesystem::resize_file(*path, cutAt);
    ClipReader fromCut(cut);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t dataStart = text.find("data") + 8;
    const size_t kept = (cutAt - dataStart) / 4 * 2; // whole stereo frames of 16-bit samples
    for (int pass = 0; pass < 2; ++pass) {           // played twice, logged once
        ExpectSame(fromCut, expected, 0, kept);
        for (size_t i = kept; i < expected.size(); ++i) ASSERT_EQ(fromCut.SampleAt(i), 0.0f) << i;
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("AudioClip: " + *path + ": decoding stopped after ", 0), 0u) << log.lines[0];
}

} // namespace
} // namespace zorvane::engine
