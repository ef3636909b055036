/*
 * Records short synthetic clips through Mp4Writer, then reads the finished files back to check
 * their pictures, order, time stamps, sound and format, and looks at the folder to check which
 * files exist. Record feeds sound and frames on a fixed clock, and AddAsPicture takes the route
 * where a picture is borrowed, filled and handed back. A test creates a writer, feeds it, calls
 * Finish and waits on the result before it opens the file. The encoder tests run the same checks
 * on x264, x264 with NV12 and OpenH264, and skip an encoder the build lacks.
 */
#include "platform/audio/AudioDecoder.hpp"
#include "platform/video/FixedRecordingClock.hpp"
#include "platform/video/Mp4Writer.hpp"
#include "platform/video/VideoEncoders.hpp"
#include "platform/video/x264/X264Encoder.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/VideoProbe.hpp"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <span>
#include <thread>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Both sizes must stay even: the refusal test takes one off the height to get a size the writer
// turns down.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr double kFps = 30.0;
// The same rate as kFps, kept as a fraction for the clock. At 44100 Hz one frame then spans
// exactly 1470 samples, which the sample counts further down rely on.
constexpr FrameRate kRate{30, 1};

Mp4WriterConfig SmallConfig(const std::string& folder, int sampleRate = 44100, int channels = 2)
{
    // The encoder is left at the configuration's own default; tests that care which one runs set
    // it afterwards.
    Mp4WriterConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.frameRate = kFps;
    config.sampleRate = sampleRate;
    config.channelCount = channels;
    config.outputFolder = folder;
    config.fileName = "clip.mp4";
    return config;
}

// Five solid colours, then gradients (red across, green down) whose blue tells the frames
// apart: a flipped, mirrored, channel-swapped or reordered picture differs from what was fed.
RgbaImage TestFrame(int frameIndex)
{
    static const uint8_t kSolid[5][3] = {{230, 20, 20}, {20, 230, 20}, {20, 20, 230}, {240, 220, 30}, {128, 128, 128}};
    RgbaImage image{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
            const bool solid = frameIndex < 5;
            // The gradients stay inside a byte at this size: red ends at 16 + 63 * 3 = 205 and
            // green at 16 + 47 * 4 = 204. A larger test picture would wrap around.
            p[0] = solid ? kSolid[frameIndex][0] : static_cast<uint8_t>(16 + x * 3);
            p[1] = solid ? kSolid[frameIndex][1] : static_cast<uint8_t>(16 + y * 4);
            // Blue climbs 7 levels a frame and wraps at 200, so frame 28 has 216 and frame 29 has
            // 23.
            p[2] = solid ? kSolid[frameIndex][2] : static_cast<uint8_t>(20 + (frameIndex * 7) % 200);
            p[3] = 255;
        }
    return image;
}

// A frame converted into one of the encoder's pictures in two bands of rows, as a frame is
// while it is drawn.
bool AddAsPicture(Mp4Writer& writer, const RgbaImage& frame, int64_t frameIndex)
{
    std::optional<VideoPicture> picture = writer.TakeVideoPicture();
    if (!picture) return false;
    // The lower band goes first, so the result can't depend on rows arriving from the top. Both
    // calls pass the start of the whole frame, and the split is at an even row because 4:2:0
    // chroma shares one sample between two rows.
    picture->ConvertRows(frame.pixels.data(), 16, kHeight);
    picture->ConvertRows(frame.pixels.data(), 0, 16);
    return writer.AddVideoPicture(std::move(*picture), frameIndex);
}

// Feeds frames 0..frameCount-1 and, from audioFromFrame on, the audio, as the engine does on
// the fixed clock: each frame's samples first, stamped with the frame's first sample, then
// the frame. With an overlap, every buffer also repeats that many samples of the one before.
// With pictures, every other frame goes in as a picture.
void Record(Mp4Writer& writer, int frameCount, const PcmAudio& audio, int audioFromFrame = 0, int overlap = 0,
            bool pictures = false)
{
    FixedRecordingClock clock(kRate, audio.sampleRate);
    // Where the song's first sample falls in the recording: from frame 15 at 44100 Hz that is
    // 22050. The positions from and to below count from the song's start, and adding audioStart
    // turns them back into recording time.
    const int64_t audioStart = clock.AtFrame(audioFromFrame).sampleIndex;
    for (int f = 0; f < frameCount; ++f, clock.Advance()) {
        const RecordingTime now = clock.Now();
        // With an overlap of 300, frame 1 sends samples 1170 to 2940 instead of 1470 to 2940.
        // Frame 0 has nothing before it to repeat, hence the clamp to zero.
        const int64_t from = std::max<int64_t>(0, now.sampleIndex - audioStart - overlap);
        const int64_t to = std::min(clock.AtFrame(f + 1).sampleIndex - audioStart, audio.FrameCount());
        // Skips frames before the song starts and those after it has run out. With an overlap, the
        // first frame past the end still sends one buffer made up only of repeated samples.
        if (f >= audioFromFrame && to > from) {
            // Positions count samples per channel while the buffer is interleaved, so offset and
            // length are both multiplied by the channel count. The stamp passed to the writer is
            // not.
            const auto samples = std::span(audio.samples).subspan(from * audio.channels, (to - from) * audio.channels);
            EXPECT_TRUE(writer.AddAudioSamples(samples, audioStart + from));
        }
        if (pictures && f % 2) EXPECT_TRUE(AddAsPicture(writer, TestFrame(f), now.frameIndex));
        else EXPECT_TRUE(writer.AddVideoFrame(TestFrame(f), now.frameIndex));
    }
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    // Hidden files are listed too, which the temporary file's leading dot makes necessary. The
    // order is unspecified, so callers compare a single name or just the count.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// Seconds at which channel 0 first rises above half the clicks' level, at least 50 ms apart.
std::vector<double> Onsets(const PcmAudio& audio)
{
    std::vector<double> times;
    // Starting a full second before the audio lets a click on the very first sample count.
    int64_t last = -audio.sampleRate;
    for (int64_t i = 0; i < audio.FrameCount(); ++i)
        if (std::abs(audio.samples[i * audio.channels]) > 0.45f && i - last > audio.sampleRate / 20) {
            times.push_back(static_cast<double>(i) / audio.sampleRate);
            // Only an accepted onset moves this mark, so the later peaks of one click are ignored,
            // but a sound that stayed loud for more than 50 ms would be listed again.
            last = i;
        }
    return times;
}

// Drops, for the calling thread only, the capabilities that let root write anywhere.
bool Built(const std::string& encoder)
{
    const std::vector<std::string> names = VideoEncoderNames();
    return std::find(names.begin(), names.end(), encoder) != names.end();
}

// Every encoder this build has, and x264 fed NV12 pictures.
struct EncoderCase {
    // Ends up in both the test's name and its folder's name, so it must be unique and made of
    // letters and digits.
    std::string name;
    std::string encoder;
    bool nv12 = false;
};
void PrintTo(const EncoderCase& c, std::ostream* os)
{
    *os << c.name;
}
const auto kEncoderCases = ::testing::Values(EncoderCase{"X264", "x264"}, EncoderCase{"X264FedNv12", "x264", true},
                                             EncoderCase{"OpenH264", "openh264"});

std::unique_ptr<Mp4Writer> CreateWith(const EncoderCase& c, const Mp4WriterConfig& config, std::string& error)
{
    Mp4WriterConfig chosen = config;
    chosen.encoder = c.encoder;
    if (!c.nv12) return Mp4Writer::Create(chosen, error);
    // The configuration can only name an encoder, so the NV12 variant is built by hand, switched
    // over before the writer takes ownership of it, and passed in ready made.
    auto encoder = std::make_unique<X264Encoder>();
    encoder->UseNv12();
    return Mp4Writer::Create(chosen, std::move(encoder), error);
}

// Reads the thread's current capability sets, clears three bits in the effective set and writes
// the sets back. Returns false if either system call fails, so the caller can tell that
// permissions are not being enforced.
bool DropFileOverrides()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of this interface spreads the capabilities over two 32-bit words, so the kernel
    // fills two entries; cap / 32 picks the word and cap % 32 the bit.
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

// Each case breaks one setting and expects no writer, an error that names the culprit, that same
// error as the only log line, and nothing left on disk.
TEST(Mp4WriterCreate, RefusesWhatCannotBecomeAFile)
{
    const std::string root = TempFolder("writer_refuses");
    const std::string readOnly = root + "/read_only";
    fs::create_directory(readOnly);
    // Listing and entering stay allowed, so the folder looks usable and only creating a file in it
    // fails.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    testing::WriteFileBytes(root + "/plain_file", {1, 2, 3});
    struct Case {
        std::string name;
        std::string folder;
        int height;
        std::string encoder;
        std::string named; // in the error
    };
    for (const Case& c :
         {Case{"missing folder", root + "/missing", kHeight, "", root + "/missing"},
          Case{"a file", root + "/plain_file", kHeight, "", root + "/plain_file"},
          Case{"read-only folder", readOnly, kHeight, "", readOnly}, Case{"odd height", root, kHeight - 1, "", "47"},
          Case{"unknown encoder", root, kHeight, "h265", "'h265'"}}) {
        SCOPED_TRACE(c.name);
        Mp4WriterConfig config = SmallConfig(c.folder);
        config.height = c.height;
        config.encoder = c.encoder;
        const testing::LogCapture log;
        std::string error;
        std::unique_ptr<Mp4Writer> writer;
        // Capabilities belong to a thread, so dropping them on a short-lived one leaves the rest
        // of the test run as it was. If the drop fails, the writer is null but the error stays
        // empty, and the check for the culprit's name fails instead of passing by accident.
        std::thread([&] { writer = DropFileOverrides() ? Mp4Writer::Create(config, error) : nullptr; }).join();
        EXPECT_EQ(writer, nullptr);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(log.lines, std::vector<std::string>{error});
    }
    EXPECT_EQ(FolderEntries(readOnly).size(), 0u);
    EXPECT_EQ(FolderEntries(root).size(), 2u); // read_only and plain_file only
}

TEST(Mp4WriterFiles, OnlyTheTemporaryFileExistsUntilFinished)
{
    const std::string folder = TempFolder("writer_temporary");
    Mp4WriterConfig config = SmallConfig(folder);
    // With no name given the writer makes one up from digits, so the test can only match its
    // pattern and has to derive the final name from what it finds.
    config.fileName.clear();
    std::string error;
    const auto writer = Mp4Writer::Create(config, error);
    ASSERT_NE(writer, nullptr) << error;
    Record(*writer, 10, testing::SilenceAudio(44100, 2, 10 / kFps));

    const std::vector<std::string> during = FolderEntries(folder);
    ASSERT_EQ(during.size(), 1u);
    // The temporary name is the final one with a dot in front and a unique tail ending in .part
    // behind.
    EXPECT_TRUE(std::regex_match(
        during[0], std::regex(R"(\.ZR_\d{4}(_\d\d){5}_\d{3}\.mp4\.zorvane-\d+-\d+-[0-9a-f]{16}-[0-9a-f]{8}\.part)")))
        << during[0];

    const FinishResult result = writer->Finish();
    result.Wait();
    ASSERT_TRUE(result.Succeeded()) << result.Error();
    // Cuts off the leading dot and everything after .mp4. In ".a.mp4.x" the extension is found at
    // 2, so 2 + 3 = 5 characters from position 1 give "a.mp4".
    const std::string finalName = during[0].substr(1, during[0].find(".mp4") + 3);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{finalName});
    EXPECT_EQ(fs::path(result.Path()), fs::path(folder) / finalName);
}

TEST(Mp4WriterFiles, DestroyingBeforeFinishLeavesNoFile)
{
    const std::string folder = TempFolder("writer_destroyed");
    std::string error;
    auto writer = Mp4Writer::Create(SmallConfig(folder), error);
    ASSERT_NE(writer, nullptr) << error;
    Record(*writer, 20, testing::ToneAudio(44100, {440.0, 660.0}, 20 / kFps));
    // The writer is destroyed with frames and sound already fed and Finish never called; the
    // folder must be empty by the time the destructor returns.
    writer.reset();
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{});
}

TEST(Mp4WriterFiles, AFolderRemovedWhileRecordingFailsTheFinish)
{
    const std::string folder = TempFolder("writer_vanished");
    std::string error;
    const auto writer = Mp4Writer::Create(SmallConfig(folder), error);
    ASSERT_NE(writer, nullptr) << error;
    Record(*writer, 20, testing::SilenceAudio(44100, 2, 20 / kFps));
    // Linux lets an open file be removed from its folder, so the writer still holds its file here
    // and the loss has to come out through the result of Finish.
    fs::remove_all(folder);
    // Capturing starts after the recording, so the one line expected is the failure reported from
    // here on.
    const testing::LogCapture log;
    const FinishResult result = writer->Finish();
    result.Wait();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Path(), "");
    EXPECT_NE(result.Error(), "");
    EXPECT_EQ(log.lines, std::vector<std::string>{result.Error()});
    EXPECT_FALSE(fs::exists(folder + "/clip.mp4"));
}

// One output format to try. Most cases rely on the defaults, so only the OpenH264 one has to spell
// out its encoder and the profile expected from it.
struct FormatCase {
    int sampleRate;
    int channels;
    std::string encoder = "x264";
    std::string profile = "High"; // what a phone's decoder is told
};
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.encoder << ", " << c.sampleRate << " Hz, " << c.channels << " channels";
}
class Mp4WriterFormat : public ::testing::TestWithParam<FormatCase> {};

// Records one second of tone and checks the finished file's streams from the outside with the
// probe: codecs, profiles, pixel format, size, rates and length.
TEST_P(Mp4WriterFormat, WritesAFileAPhonePlays)
{
    const FormatCase& c = GetParam();
    if (!Built(c.encoder)) GTEST_SKIP() << c.encoder << " is not in this build";
    // Encoder and sample rate together keep the folders of the cases apart; two cases that
    // differed only in channels would share one.
    const std::string folder = TempFolder("writer_format_" + c.encoder + std::to_string(c.sampleRate));
    std::string error;
    Mp4WriterConfig config = SmallConfig(folder, c.sampleRate, c.channels);
    config.encoder = c.encoder;
    const auto writer = Mp4Writer::Create(config, error);
    ASSERT_NE(writer, nullptr) << error;
    Record(*writer, 30,
           testing::ToneAudio(GetParam().sampleRate, std::vector<double>(GetParam().channels, 440.0), 1.0));
    const FinishResult result = writer->Finish();
    result.Wait();
    ASSERT_TRUE(result.Succeeded()) << result.Error();
    EXPECT_EQ(result.Path(), (fs::path(folder) / "clip.mp4").string());

    const std::optional<testing::VideoFileInfo> info = testing::ProbeVideoFile(result.Path(), error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->videoCodec, "h264");
    EXPECT_EQ(info->videoProfile, c.profile);
    EXPECT_EQ(info->pixelFormat, "yuv420p");
    EXPECT_EQ(info->width, kWidth);
    EXPECT_EQ(info->height, kHeight);
    EXPECT_DOUBLE_EQ(info->frameRate, kFps);
    // The length may be off by one frame, since 30 frames make exactly one second.
    EXPECT_NEAR(info->videoSeconds, 1.0, 1.0 / kFps);
    EXPECT_EQ(info->audioCodec, "aac");
    EXPECT_EQ(info->audioProfile, "LC");
    EXPECT_EQ(info->sampleRate, GetParam().sampleRate);
    EXPECT_EQ(info->channels, GetParam().channels);
    // With the index ahead of the media data, a player can start before it has read the whole
    // file.
    EXPECT_TRUE(info->indexBeforeData);
}

INSTANTIATE_TEST_SUITE_P(Rates, Mp4WriterFormat,
                         ::testing::Values(FormatCase{44100, 2}, FormatCase{48000, 1},
                                           FormatCase{44100, 2, "openh264", "Main"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the encoder's name is written out and the parts are joined without
                             // separators, as in 48000HzWith1Channels.
                             return (info.param.encoder == "x264" ? "" : "OpenH264") +
                                    std::to_string(info.param.sampleRate) + "HzWith" +
                                    std::to_string(info.param.channels) + "Channels";
                         });

class Mp4WriterPictures : public ::testing::TestWithParam<EncoderCase> {};

// Frames and pictures converted band by band, mixed, come out in the order fed; pictures
// taken and dropped unfilled go back to the encoder (taking more than it has would wait).
TEST_P(Mp4WriterPictures, DecodeToTheFramesFed)
{
    if (!Built(GetParam().encoder)) GTEST_SKIP() << GetParam().encoder << " is not in this build";
    const std::string folder = TempFolder("writer_pictures_" + GetParam().name);
    std::string error;
    const auto writer = CreateWith(GetParam(), SmallConfig(folder), error);
    ASSERT_NE(writer, nullptr) << error;
    // Each picture is destroyed at the end of its own statement, so no more than one is out at a
    // time.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(writer->TakeVideoPicture().has_value());
    Record(*writer, 30, testing::SilenceAudio(44100, 2, 1.0), 0, 0, true);
    // Frame 29 has already been accepted, so a filled picture with the same index must be refused,
    // and the count of 30 below shows that it left no trace in the file.
    EXPECT_FALSE(AddAsPicture(*writer, TestFrame(0), 29)) << "an index not after the last one";
    const FinishResult result = writer->Finish();
    result.Wait();
    ASSERT_TRUE(result.Succeeded()) << result.Error();

    const std::vector<testing::DecodedFrame> frames = testing::DecodeVideoFrames(result.Path(), kFps);
    ASSERT_EQ(frames.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].frameIndex, i);
        // The encoding is lossy, so the pictures are compared by their mean difference and not
        // byte for byte.
        EXPECT_LT(testing::MeanPixelDifference(frames[i].image, TestFrame(i)), 4.0);
    }
}

// A repeated index is refused and a skipped one is accepted, and the gap stays in the file's time
// stamps: 0, 1, 1, 2, 5, 5, 6 comes out as 0, 1, 2, 5, 6.
TEST_P(Mp4WriterPictures, KeepsRealTimeStampsWithRepeatsAndGaps)
{
    if (!Built(GetParam().encoder)) GTEST_SKIP() << GetParam().encoder << " is not in this build";
    const std::string folder = TempFolder("writer_realtime_" + GetParam().name);
    std::string error;
    const auto writer = CreateWith(GetParam(), SmallConfig(folder), error);
    ASSERT_NE(writer, nullptr) << error;
    const std::vector<int64_t> stamps = {0, 1, 1, 2, 5, 5, 6};
    std::vector<bool> taken;
    for (const int64_t stamp : stamps)
        taken.push_back(writer->AddVideoFrame(TestFrame(static_cast<int>(stamp) + 5), stamp));
    EXPECT_EQ(taken, (std::vector<bool>{true, true, false, true, true, false, true}));
    const FinishResult result = writer->Finish();
    result.Wait();
    ASSERT_TRUE(result.Succeeded()) << result.Error();

    const std::vector<testing::DecodedFrame> frames = testing::DecodeVideoFrames(result.Path(), kFps);
    std::vector<int64_t> indices;
    for (const auto& f : frames) indices.push_back(f.frameIndex);
    EXPECT_EQ(indices, (std::vector<int64_t>{0, 1, 2, 5, 6}));
    ASSERT_EQ(frames.size(), 5u);
    // The fourth frame in the file carries stamp 5, which was fed as TestFrame(5 + 5). This ties
    // the picture to its stamp, not to its place in the file.
    EXPECT_LT(testing::MeanPixelDifference(frames[3].image, TestFrame(10)), 4.0);
}

// Runs of frames and of pictures, so that pictures come both while frames ahead of them wait
// to be converted and when none do: every frame comes out once, in the order fed. Neighbouring
// frames differ by a third of the blue range or more, so a swap shows.
TEST_P(Mp4WriterPictures, KeepTheirPlaceBehindFramesStillToConvert)
{
    if (!Built(GetParam().encoder)) GTEST_SKIP() << GetParam().encoder << " is not in this build";
    const std::string folder = TempFolder("writer_order_" + GetParam().name);
    std::string error;
    const auto writer = CreateWith(GetParam(), SmallConfig(folder), error);
    ASSERT_NE(writer, nullptr) << error;
    const auto frame = [](int index) {
        RgbaImage image = TestFrame(5);
        // Overwrites only the blue byte of each pixel. Frames 0 to 4 get 20, 73, 126, 179 and 32,
        // so neighbours are 53 or 147 levels apart.
        for (size_t i = 2; i < image.pixels.size(); i += 4)
            image.pixels[i] = static_cast<uint8_t>(20 + index * 53 % 200);
        return image;
    };
    constexpr int kFrames = 64;
    // Frames and pictures alternate, and as the list has an even length each entry keeps its kind
    // on every pass: frames come in runs of 1, 2 and 4, pictures in runs of 3, 5 and 8. One pass
    // covers 23 indices, so 64 takes two passes and part of a third, which ends three pictures
    // into the run of 8.
    const int runs[] = {1, 3, 2, 5, 4, 8};
    bool asPicture = false;
    for (int f = 0, run = 0; f < kFrames; asPicture = !asPicture, ++run)
        for (int i = 0; i < runs[run % 6] && f < kFrames; ++i, ++f) {
            SCOPED_TRACE(f);
            if (asPicture) ASSERT_TRUE(AddAsPicture(*writer, frame(f), f));
            else ASSERT_TRUE(writer->AddVideoFrame(frame(f), f));
        }
    const FinishResult result = writer->Finish();
    result.Wait();
    ASSERT_TRUE(result.Succeeded()) << result.Error();

    const std::vector<testing::DecodedFrame> frames = testing::DecodeVideoFrames(result.Path(), kFps);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].frameIndex, i);
        EXPECT_LT(testing::MeanPixelDifference(frames[i].image, frame(i)), 4.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, Mp4WriterPictures, kEncoderCases, [](const auto& info) { return info.param.name; });

// x264 keeps chroma interleaved inside, so NV12 pictures of the same frames give the same
// stream as I420 ones: any misplaced chroma sample in the weaving shows.
TEST(Mp4WriterNv12, GivesX264TheSameStreamAsI420)
{
    std::vector<std::vector<testing::DecodedFrame>> decoded;
    for (const EncoderCase& c : {EncoderCase{"I420", "x264"}, EncoderCase{"NV12", "x264", true}}) {
        const std::string folder = TempFolder("writer_nv12_" + c.name);
        std::string error;
        const auto writer = CreateWith(c, SmallConfig(folder), error);
        ASSERT_NE(writer, nullptr) << error;
        // Even frames go in whole and odd ones as pictures, so both ways of converting are
        // compared between the two layouts.
        Record(*writer, 12, testing::SilenceAudio(44100, 2, 12 / kFps), 0, 0, true);
        const FinishResult result = writer->Finish();
        result.Wait();
        ASSERT_TRUE(result.Succeeded()) << result.Error();
        decoded.push_back(testing::DecodeVideoFrames(result.Path(), kFps));
    }
    // Both lengths are asserted first because the loop below indexes the two lists side by side.
    ASSERT_EQ(decoded[0].size(), 12u);
    ASSERT_EQ(decoded[1].size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(decoded[0][i].image.pixels, decoded[1][i].image.pixels) << i;
}

// One way of laying a song over the recording, in the terms Record takes.
struct AudioCase {
    std::string name;
    int audioFromFrame; // a song that starts after the recording: silence until then
    int overlap;        // buffers that repeat samples already given
};
void PrintTo(const AudioCase& c, std::ostream* os)
{
    *os << c.name;
}
class Mp4WriterAudio : public ::testing::TestWithParam<AudioCase> {};

// Feeds two seconds of frames with a 1.5 second click track, decodes the finished file and
// compares its length and the time of each click with what was stamped.
TEST_P(Mp4WriterAudio, ClicksLandWhereTheyWereStamped)
{
    const AudioCase& c = GetParam();
    const std::string folder = TempFolder("writer_clicks_" + c.name);
    std::string error;
    const auto writer = Mp4Writer::Create(SmallConfig(folder), error);
    ASSERT_NE(writer, nullptr) << error;
    Record(*writer, 60, testing::ClickAudio(44100, 2, 1.5, 0.25, 0.1), c.audioFromFrame, c.overlap);
    const FinishResult result = writer->Finish();
    result.Wait();
    ASSERT_TRUE(result.Succeeded()) << result.Error();

    const AudioDecodeResult decoded = DecodeAudioFile(result.Path());
    ASSERT_TRUE(decoded.audio) << decoded.error;
    // The last partial AAC frame is padded, not dropped.
    const int64_t fed = FixedRecordingClock(kRate, 44100).AtFrame(c.audioFromFrame).sampleIndex + 3 * 22050;
    EXPECT_GE(decoded.audio->FrameCount(), fed);
    // An AAC frame holds 1024 samples, so padding adds fewer than that. Repeated samples must not
    // add up either: 45 buffers overlapping by 300 would make the track 13500 samples too long.
    EXPECT_LT(decoded.audio->FrameCount(), fed + 1024);
    const std::vector<double> onsets = Onsets(*decoded.audio);
    const std::vector<double> expected = testing::ClickTimes(1.5, 0.25, 0.1);
    // A missing or doubled click stops the test here, before the loop pairs onsets with expected
    // times by position.
    ASSERT_EQ(onsets.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(onsets[i], expected[i] + c.audioFromFrame / kFps, 0.001) << "click " << i;
}

// The late start uses frame 15, half a second in, so the 1.5 second song ends exactly with the 60
// frames. An overlap of 300 samples is about 6.8 ms, well over the 1 ms allowed for a click, so a
// buffer placed without removing its repeat would show.
INSTANTIATE_TEST_SUITE_P(Timelines, Mp4WriterAudio,
                         ::testing::Values(AudioCase{"FromTheStart", 0, 0}, AudioCase{"FromHalfASecond", 15, 0},
                                           AudioCase{"OverlappingBuffers", 0, 300}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zorvane::platform
