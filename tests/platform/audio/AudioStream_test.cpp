/*
 * Checks streamed reading of an audio file against decoding it in one go. A generated FLAC file is
 * decoded whole for the reference samples and scanned for the file handle the stream reads from.
 * One stream then serves all the reads in turn, so each starts from the state its predecessor
 * left.
 */
#include "platform/audio/AudioStream.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

// Reads of any size, in order, backwards (a restart) and past the end, against the whole
// decode; a read far larger than the frames kept ahead makes the ring grow.
TEST(AudioStream, ReadsOfAnySizeGiveTheWholeDecodesFrames)
{
    std::string error;
    const auto path =
        testing::WriteAudioFixture(testing::TempFolder("audio_stream"), "song",
                                   testing::ClickAudio(44100, 2, 2.0, 0.2, 0.05), AudioFileFormat::Flac, error);
    ASSERT_TRUE(path) << error;
    const DecodeOptions options{.keepSixteenBit = true};
    const AudioDecodeResult whole = DecodeAudioFile(*path, options);
    ASSERT_TRUE(whole.audio) << whole.error;
    const std::vector<int16_t>& expected = whole.audio->samples16;
    const int64_t frames = whole.audio->FrameCount();
    AudioScanResult scan = ScanAudioFile(*path, 0.1, options);
    ASSERT_TRUE(scan.file) << scan.error;
    ASSERT_EQ(scan.frames, frames);

    AudioStream stream(scan.file, options, frames, 2, 100, 0);
    struct Read {
        int64_t first;
        int64_t count;
    };
    // The fifth read jumps back from frame 34104 to 20000, and the last asks for 50 frames where
    // 10 remain.
    for (const Read read : {Read{0, 1}, Read{1, 4096}, Read{4097, 30000}, Read{34097, 7}, Read{20000, 3},
                            Read{20003, 60000}, Read{80003, frames - 80003}, Read{frames - 10, 50}}) {
        SCOPED_TRACE(std::to_string(read.first) + " + " + std::to_string(read.count));
        // No silent sample equals -1, so an unwritten tail shows up.
        std::vector<float> out(static_cast<size_t>(read.count * 2), -1.0f);
        const int64_t real = stream.Read(read.first, read.count, out.data());
        ASSERT_EQ(real, std::min(read.count, frames - read.first));
        for (size_t i = 0; i < out.size(); ++i) {
            const size_t at = static_cast<size_t>(read.first * 2) + i;
            // Dividing a 16-bit value by 32768 is exact in float, which is why equality needs no
            // tolerance.
            const float want = at < expected.size() ? static_cast<float>(expected[at]) / 32768.0f : 0.0f;
            ASSERT_EQ(out[i], want) << "sample " << at;
        }
    }
    EXPECT_EQ(stream.Error(), "");
}

} // namespace
} // namespace zorvane::platform
