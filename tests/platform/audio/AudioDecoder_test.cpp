/*
 * Decodes small sound files made on the spot and checks the PCM that comes back, from a path and
 * from bytes in memory. Each format case encodes a known tone or click track, decodes it, and
 * measures pitch, level, length and timing instead of comparing with the source samples, since
 * lossy codecs change them. Unusable inputs must give an error text and no audio. Other tests
 * cover options and limits: 16-bit samples kept as they are, a cap on seconds, and a cap on
 * FFmpeg's single allocations.
 */
#include "platform/audio/AudioDecoder.hpp"
#include "platform/audio/FfmpegPtr.hpp"
#include "platform/audio/FrequencyAnalyzer.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace zorvane::platform {
namespace {

using testing::TempFolder;

// Half the window length: 8192 samples give bins sampleRate / 8192 wide, about 5.4 Hz at 44100.
constexpr int kPeakBins = 4096;

struct Peak {
    double hz = 0.0;
    float magnitude = 0.0f;
};

// The strongest bin of one channel over 2 x kPeakBins samples from the middle of the sound.
Peak StrongestTone(const PcmAudio& audio, int channel)
{
    std::vector<float> window(2 * kPeakBins);
    // Takes the middle, away from the edges where lossy codecs pad. The sound needs at least 8192
    // frames, or start would be negative; 2 s at 22050 has 44100 frames and starts at 17954.
    const int64_t start = audio.FrameCount() / 2 - kPeakBins;
    // Samples are interleaved: with 2 channels, frame 10 of channel 1 is at index 21.
    for (int i = 0; i < 2 * kPeakBins; ++i) window[i] = audio.samples[(start + i) * audio.channels + channel];
    std::vector<float> bins(kPeakBins);
    FrequencyAnalyzer(kPeakBins, FftWindow::BlackmanHarris).Compute(window, bins);
    const auto strongest = std::max_element(bins.begin(), bins.end());
    // Bin index times bin width: a 1000 Hz tone at 44100 peaks in bin 186, reported as about
    // 1001.3 Hz.
    return {static_cast<double>(strongest - bins.begin()) * audio.sampleRate / (2 * kPeakBins), *strongest};
}

struct FormatCase {
    std::string name;
    AudioFileFormat format;
    int sampleRate;
    std::vector<double> channelHz; // a different tone per channel shows the interleaving
    int64_t lengthSlack;           // lossy codecs pad to whole codec frames
};

class AudioDecoderFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override
    {
        // The encoders depend on how FFmpeg was built. A skip in SetUp also keeps the test body
        // from running, so a missing encoder does not count as a failure.
        if (!AudioEncoderAvailable(GetParam().format))
            GTEST_SKIP() << "this FFmpeg build cannot encode " << GetParam().name;
        m_folder = TempFolder("decoder_" + GetParam().name);
    }
    std::string Write(const std::string& name, const PcmAudio& audio)
    {
        std::string error;
        const auto path = testing::WriteAudioFixture(m_folder, name, audio, GetParam().format, error);
        // Fatal ASSERT macros need a void function, so a failed fixture is recorded without
        // stopping and the caller gets an empty path.
        if (!path) ADD_FAILURE() << error;
        return path.value_or("");
    }
    std::string m_folder;
};

TEST_P(AudioDecoderFormat, RefusesACutCopy)
{
    const std::string path = Write("tone", testing::ToneAudio(GetParam().sampleRate, GetParam().channelHz, 2.0));
    const std::string cut = m_folder + "/cut" + FileExtension(GetParam().format);
    ASSERT_TRUE(testing::WriteTruncatedCopy(path, cut, 0.5));

    const AudioDecodeResult fromFile = DecodeAudioFile(cut);
    // The part before the cut may be readable, yet a partial sound must not be passed off as the
    // whole.
    EXPECT_FALSE(fromFile.audio);
    EXPECT_NE(fromFile.error, "");
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(cut);
    EXPECT_FALSE(DecodeAudioMemory(bytes).audio);
}

TEST_P(AudioDecoderFormat, KeepsRateChannelsLengthAndTones)
{
    const FormatCase& c = GetParam();
    const PcmAudio tone = testing::ToneAudio(c.sampleRate, c.channelHz, 2.0);
    const AudioDecodeResult result = DecodeAudioFile(Write("tone", tone));
    ASSERT_TRUE(result.audio) << result.error;
    const PcmAudio& audio = *result.audio;
    EXPECT_EQ(audio.sampleRate, c.sampleRate);
    EXPECT_EQ(audio.channels, static_cast<int>(c.channelHz.size()));
    // Exact for WAV and FLAC, whose slack is 0; MP3 may differ by one codec frame of 1152 samples.
    EXPECT_NEAR(static_cast<double>(audio.FrameCount()), static_cast<double>(tone.FrameCount()), c.lengthSlack);
    EXPECT_FALSE(result.lengthCapped);
    const double binHz = static_cast<double>(c.sampleRate) / (2 * kPeakBins);
    for (int channel = 0; channel < audio.channels; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const Peak peak = StrongestTone(audio, channel);
        // One bin of tolerance, since a tone rarely falls on a bin centre. The stereo tones, 1000
        // and 1500 Hz, are about 93 bins apart at 44100, so swapped channels fail.
        EXPECT_NEAR(peak.hz, c.channelHz[channel], binHz);
        EXPECT_NEAR(peak.magnitude, 0.5f, 0.05f); // the tone's amplitude survives the float conversion
    }
}

TEST_P(AudioDecoderFormat, KeepsClickTimes)
{
    const FormatCase& c = GetParam();
    const int channels = static_cast<int>(c.channelHz.size());
    const AudioDecodeResult result =
        DecodeAudioFile(Write("clicks", testing::ClickAudio(c.sampleRate, channels, 3.0, 0.5, 0.25)));
    ASSERT_TRUE(result.audio) << result.error;
    const PcmAudio& audio = *result.audio;
    // The first loud sample of each click, searched 20 ms either side: encoder delay that is
    // not trimmed shows up as a shift of every click.
    for (const double at : testing::ClickTimes(3.0, 0.5, 0.25)) {
        // For a click at 1 s and 44100 Hz the search starts near sample 43218 and covers 1764
        // samples, or 40 ms. It reads channel 0 and stops at the first loud sample.
        const auto from = static_cast<int64_t>((at - 0.02) * c.sampleRate);
        int64_t first = -1;
        for (int64_t i = from; i < from + c.sampleRate / 25 && first < 0; ++i)
            if (std::fabs(audio.samples[i * channels]) > 0.3f) first = i;
        ASSERT_GE(first, 0) << "no click near " << at << " s";
        // 1 ms is 44 samples at 44100; one MP3 frame of delay left in would be 26 ms.
        EXPECT_NEAR(static_cast<double>(first) / c.sampleRate, at, 0.001);
    }
}

TEST_P(AudioDecoderFormat, DecodesBytesInMemoryAsTheFile)
{
    const std::string path = Write("tone", testing::ToneAudio(GetParam().sampleRate, GetParam().channelHz, 1.0));
    const AudioDecodeResult fromFile = DecodeAudioFile(path);
    const AudioDecodeResult fromMemory = DecodeAudioMemory(testing::ReadFileBytes(path));
    ASSERT_TRUE(fromFile.audio) << fromFile.error;
    ASSERT_TRUE(fromMemory.audio) << fromMemory.error;
    EXPECT_EQ(fromMemory.audio->sampleRate, fromFile.audio->sampleRate);
    EXPECT_EQ(fromMemory.audio->channels, fromFile.audio->channels);
    EXPECT_EQ(fromMemory.audio->samples, fromFile.audio->samples);
}

// Asked to, a source of 16-bit samples (WAV, FLAC) is kept as those values, half the memory:
// each is exactly its float times 32768. Lossy formats decode to floats, as without asking.
TEST_P(AudioDecoderFormat, KeepsSixteenBitSourcesExactlyWhenAsked)
{
    const std::string path = Write("tone", testing::ToneAudio(GetParam().sampleRate, GetParam().channelHz, 1.0));
    const AudioDecodeResult floats = DecodeAudioFile(path);
    const AudioDecodeResult kept = DecodeAudioFile(path, {.keepSixteenBit = true});
    ASSERT_TRUE(floats.audio && kept.audio) << floats.error << kept.error;
    EXPECT_EQ(kept.audio->FrameCount(), floats.audio->FrameCount());
    const bool sixteenBit = GetParam().format == AudioFileFormat::Wav || GetParam().format == AudioFileFormat::Flac;
    if (!sixteenBit) {
        // One of the two sample vectors is filled and the other stays empty, so a reader has to
        // look at the one in use.
        EXPECT_TRUE(kept.audio->samples16.empty());
        EXPECT_EQ(kept.audio->samples, floats.audio->samples);
        return;
    }
    EXPECT_TRUE(kept.audio->samples.empty());
    ASSERT_EQ(kept.audio->samples16.size(), floats.audio->samples.size());
    // Dividing by 32768 is exact in float, as it is a power of two: 16384 becomes 0.5 and -32768
    // becomes -1. Equality therefore needs no tolerance.
    for (size_t i = 0; i < floats.audio->samples.size(); ++i)
        ASSERT_EQ(static_cast<float>(kept.audio->samples16[i]) / 32768.0f, floats.audio->samples[i]) << i;
}

// The name goes into both the test name and the folder, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Formats, AudioDecoderFormat,
                         ::testing::Values(FormatCase{"Wav", AudioFileFormat::Wav, 44100, {1000.0, 1500.0}, 0},
                                           FormatCase{"WavMono", AudioFileFormat::Wav, 22050, {700.0}, 0},
                                           FormatCase{"Flac", AudioFileFormat::Flac, 48000, {1000.0}, 0},
                                           FormatCase{"Mp3", AudioFileFormat::Mp3, 44100, {1000.0, 1500.0}, 1152},
                                           FormatCase{"M4a", AudioFileFormat::M4a, 44100, {1000.0, 1500.0}, 1024},
                                           FormatCase{
                                               "OggVorbis", AudioFileFormat::OggVorbis, 44100, {1000.0, 1500.0}, 1024},
                                           FormatCase{"Opus", AudioFileFormat::Opus, 48000, {1000.0, 1500.0}, 960}),
                         [](const auto& info) { return info.param.name; });

struct BadFile {
    std::string name;
    // Called inside the test, so the file is made in that test's own folder and not while the
    // cases are registered.
    std::function<std::string(const std::string& folder)> make; // returns the path
};

class AudioDecoderBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(AudioDecoderBadFile, GivesAnErrorAndNoAudio)
{
    const std::string path = GetParam().make(TempFolder("decoder_bad_" + GetParam().name));
    const AudioDecodeResult fromFile = DecodeAudioFile(path);
    EXPECT_FALSE(fromFile.audio);
    // rfind with position 0 can match at the start alone, so this checks the prefix. The error for
    // bytes in memory just has to be non-empty.
    EXPECT_EQ(fromFile.error.rfind("Audio decode: ", 0), 0u) << fromFile.error;
    const AudioDecodeResult fromMemory = DecodeAudioMemory(testing::ReadFileBytes(path));
    EXPECT_FALSE(fromMemory.audio);
    EXPECT_NE(fromMemory.error, "");
}

std::string EncodedThenDamaged(const std::string& folder, AudioFileFormat format)
{
    std::string error;
    const auto path =
        testing::WriteAudioFixture(folder, "tone", testing::ToneAudio(44100, {440.0}, 2.0), format, error);
    const std::string damaged = folder + "/damaged" + FileExtension(format);
    if (!path || !testing::WriteDamagedCopy(*path, damaged, 0.3)) ADD_FAILURE() << "no fixture: " << error;
    return damaged;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioDecoderBadFile,
    ::testing::Values(
        BadFile{"Missing", [](const std::string& folder) { return folder + "/none.mp3"; }},
        BadFile{"Empty",
                [](const std::string& folder) {
                    testing::WriteFileBytes(folder + "/empty.mp3", {});
                    return folder + "/empty.mp3";
                }},
        BadFile{"Garbage",
                [](const std::string& folder) {
                    testing::WriteGarbage(folder + "/garbage.mp3", 64 * 1024);
                    return folder + "/garbage.mp3";
                }},
        BadFile{"Text",
                [](const std::string& folder) {
                    testing::WriteFileBytes(folder + "/notes.m4a", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'n', 'g'});
                    return folder + "/notes.m4a";
                }},
        BadFile{"Picture",
                [](const std::string& folder) {
                    // A well-formed PNG under a sound's name: it is valid media but holds no
                    // audio, so neither the extension nor intact content is enough.
                    testing::WritePng(folder + "/photo.mp3", 64, 64, [](int x, int y) {
                        return testing::Rgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255};
                    });
                    return folder + "/photo.mp3";
                }},
        BadFile{"DamagedFlac",
                [](const std::string& folder) { return EncodedThenDamaged(folder, AudioFileFormat::Flac); }},
        BadFile{"DamagedMp3",
                [](const std::string& folder) { return EncodedThenDamaged(folder, AudioFileFormat::Mp3); }}),
    [](const auto& info) { return info.param.name; });

TEST(AudioDecoder, KeepsTheStartOfAFileLongerThanTheCap)
{
    const std::string folder = TempFolder("decoder_cap");
    std::string error;
    const PcmAudio tone = testing::ToneAudio(44100, {1000.0, 1500.0}, 2.0);
    const auto path = testing::WriteAudioFixture(folder, "long", tone, AudioFileFormat::Wav, error);
    ASSERT_TRUE(path) << error;

    const AudioDecodeResult result = DecodeAudioFile(*path, DecodeOptions{.maxSeconds = 0.5});
    ASSERT_TRUE(result.audio) << result.error;
    EXPECT_TRUE(result.lengthCapped);
    // 0.5 s at 44100 is exactly 22050 frames, out of 88200 in the file.
    EXPECT_EQ(result.audio->FrameCount(), 22050);
    // 16-bit samples: the start is the start of the tone, not some other part.
    for (int i = 0; i < 200; ++i) EXPECT_NEAR(result.audio->samples[i], tone.samples[i], 1.0f / 32768.0f) << i;
}

} // namespace
// A 1 KB WAV whose info tag declares 2 GB: FFmpeg allocates what a tag declares, so the file is
// read under a cap on single allocations instead of taking 2 GB of memory.
TEST(AudioDecoder, ReadsAFileDeclaringAHugeTagUnderTheAllocationCap)
{
    std::vector<uint8_t> wav;
    const auto put = [&wav](std::string_view text) { wav.insert(wav.end(), text.begin(), text.end()); };
    // RIFF numbers are little-endian, so the low byte goes first: 0x7F000100 is stored as 00 01 00
    // 7F.
    const auto put32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put("RIFF"), put32(0x7F000100), put("WAVE");
    // Two 16-bit fields share a put32: 0x00010001 is PCM and 1 channel, 0x00100002 is 2 bytes per
    // frame and 16 bits per sample.
    put("fmt "), put32(16), put32(0x00010001), put32(8000), put32(16000), put32(0x00100002);
    put("LIST"), put32(0x7F000010), put("INFO"), put("ISFT"), put32(0x7F000001);
    // The headers take 56 bytes, so 968 bytes of filler stand where the ISFT tag promises about 2
    // GB.
    wav.resize(1024, 0x41);
    const AudioDecodeResult result = DecodeAudioMemory(wav);
    EXPECT_TRUE(result.audio || !result.error.empty());
    // One byte over the cap must be refused, which shows that FFmpeg itself enforces the limit.
    void* huge = av_malloc(ffmpeg::kMaxLibraryAllocation + 1);
    EXPECT_EQ(huge, nullptr) << "FFmpeg takes blocks past the cap";
    av_free(huge);
}

} // namespace zorvane::platform
