/*
 * Renders real videos with the make command, decodes them again and checks when the photos change.
 * Plain coloured photos make each change readable from the pixels, and the song's first loud
 * sample ties song time to video time. The tests cover cuts on the beats at several tempos, the
 * return to the fixed rhythm for a song without a clear beat, and the refusal of bad --cuts
 * values.
 */
#include "platform/audio/AudioDecoder.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/RunCommand.hpp"
#include "support/VideoProbe.hpp"
#include "zorvane/media/BeatCuts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>

namespace zorvane::app {
namespace {

constexpr double kFps = 30.0;
constexpr double kFrame = 1.0 / kFps;
constexpr double kSongSeconds = 22.0;
using Colour = std::array<int, 3>;
// Each pair differs by 223 in some channel (red and green have 255 against 32 in the first), so a
// colour within ChangeEnds' limit of 40 from one photo cannot also be that near another.
const std::array<Colour, 3> kPhotoColours{{{255, 32, 32}, {32, 224, 32}, {48, 64, 255}}};

// The photo display's colour in a frame: the median of a grid of points over it, so the theme's
// particles drifting across do not count.
Colour PhotoColour(const platform::RgbaImage& image)
{
    // Samples every 40 pixels over the middle half of the height, leaving 40 pixels free at each
    // side. A 720 by 1280 frame gives 16 rows of 16 points, so stray particles must cover about
    // half of the 256 to move a channel's median. The frame must be wider than 80 pixels, or there
    // is no point to take a median of.
    Colour median{};
    for (int channel = 0; channel < 3; ++channel) {
        std::vector<int> values;
        for (int y = image.height / 4; y < image.height * 3 / 4; y += 40)
            for (int x = 40; x < image.width - 40; x += 40)
                values.push_back(image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + channel]);
        std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(values.size() / 2), values.end());
        median[channel] = values[values.size() / 2];
    }
    return median;
}

// The largest difference in a single channel, so a limit on it holds for all three: {255, 32, 32}
// and {250, 40, 32} are 8 apart.
int Distance(const Colour& a, const Colour& b)
{
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

// For each photo after the first, the frame at which its fade in has ended: the first frame
// showing it as it shows while held.
std::vector<int64_t> ChangeEnds(const std::vector<testing::DecodedFrame>& frames)
{
    std::vector<Colour> shown;
    for (const auto& frame : frames) shown.push_back(PhotoColour(frame.image));
    std::vector<int64_t> ends;
    for (size_t photo = 1; photo < kPhotoColours.size(); ++photo) {
        // Held: a second after the photo first shows roughly, its colour as encoded.
        auto rough = std::find_if(shown.begin(), shown.end(),
                                  [&](const Colour& c) { return Distance(c, kPhotoColours[photo]) < 40; });
        // The held colour is read 30 frames on, so that many must follow. A photo that never
        // shows, or shows too late, ends the search, and the caller sees fewer than two entries.
        if (rough == shown.end() || shown.end() - rough <= 30) break;
        // One second after the rough match. That match already accepts a green of 185 for a photo
        // of 224, so it can fall inside the fade and is not itself the end.
        const Colour held = *(rough + 30);
        // Compares with the colour as decoded, since encoding may shift it from the source. The
        // search cannot run off the end: at the latest it stops at the held frame, whose distance
        // to itself is 0.
        const auto full = std::find_if(rough, shown.end(), [&](const Colour& c) { return Distance(c, held) <= 3; });
        ends.push_back(frames[static_cast<size_t>(full - shown.begin())].frameIndex);
    }
    return ends;
}

// Where the song's first hit is heard in the video's sound.
std::optional<double> FirstSound(const std::string& video)
{
    // Samples are interleaved, so the integer division by the channel count gives the position in
    // time: in stereo at 48000 Hz, sample 9601 belongs to position 4800, which is 0.1 s. Anything
    // up to 0.05 counts as silence, and a file that fails to decode or stays silent gives no
    // value.
    platform::AudioDecodeResult decoded = platform::DecodeAudioFile(video);
    if (!decoded.audio) return std::nullopt;
    const platform::PcmAudio& audio = *decoded.audio;
    for (size_t i = 0; i < audio.samples.size(); ++i)
        if (std::abs(audio.samples[i]) > 0.05f) return static_cast<double>(i / audio.channels) / audio.sampleRate;
    return std::nullopt;
}

// The paths come back in the order of kPhotoColours. ChangeEnds looks for the photos in that
// order, so they must reach the command unshuffled.
std::vector<std::string> SolidPhotos(const std::string& folder)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < kPhotoColours.size(); ++i) {
        paths.push_back(folder + "/photo" + std::to_string(i) + ".png");
        const Colour c = kPhotoColours[i];
        testing::WritePng(paths.back(), 400, 400, [c](int, int) {
            return testing::Rgba{uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255};
        });
    }
    return paths;
}

// Runs in the same folder need different names to keep their videos apart. A failed command is
// recorded without stopping the test, and the path is returned all the same, so callers still have
// to check what they decode.
std::string Make(const std::string& folder, const std::string& name, const std::string& song,
                 const std::vector<std::string>& photos, const std::vector<std::string>& extra)
{
    const std::string video = folder + "/" + name + ".mp4";
    std::vector<std::string> arguments{"make", song};
    arguments.insert(arguments.end(), photos.begin(), photos.end());
    arguments.insert(arguments.end(), {"--no-watermark", "--quiet", "-o", video});
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const testing::CommandResult result = testing::RunZorvane(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return video;
}

// The whole part of bpm and the intro flag together name the test folder and the test, so no two
// cases may agree in both.
struct CutCase {
    double bpm;
    bool intro; // the slideshow starts when the intro closes, off the song's start
};

class MakeCutsOnBeats : public ::testing::TestWithParam<CutCase> {};

// Finds the frame where each change ends and measures it against the nearest beat as heard in the
// video, then counts the beats between the two changes.
TEST_P(MakeCutsOnBeats, EachPhotoChangeEndsOnAGridBeatAsItSounds)
{
    const double bpm = GetParam().bpm;
    const std::string folder =
        testing::TempFolder("cuts-" + std::to_string(static_cast<int>(bpm)) + (GetParam().intro ? "-intro" : ""));
    testing::DrumLoop loop;
    loop.tempo = {{0.0, bpm}};
    loop.seconds = kSongSeconds;
    std::string error;
    const auto song =
        testing::WriteAudioFixture(folder, "loop", testing::DrumLoopAudio(loop), platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    std::vector<std::string> options{"--cuts", "beats"};
    if (GetParam().intro) options.insert(options.end(), {"--intro", "classic", "--text1", "Hi"});
    const std::string video = Make(folder, "cuts", *song, SolidPhotos(folder), options);

    // The song starts with the recording: its first hit (the grid's first beat) within a frame.
    const std::optional<double> songStart = FirstSound(video);
    ASSERT_TRUE(songStart);
    EXPECT_LE(*songStart, kFrame + 0.002);
    const std::vector<int64_t> ends = ChangeEnds(testing::DecodeVideoFrames(video, kFps));
    // Stops the test here if a change is missing, because both entries are indexed below.
    ASSERT_EQ(ends.size(), 2u) << "both photo changes show";
    // Grid times count from the start of the song, so songStart is added to compare them with
    // video times. A beat at 4.0 s with songStart 0.02 sounds at 4.02 s; a change ending at frame
    // 121, or 4.033 s, is 0.013 s off and passes.
    const std::vector<double> grid = testing::DrumLoopBeats(loop);
    std::vector<size_t> beatIndex;
    for (const int64_t end : ends) {
        const double at = static_cast<double>(end) / kFps;
        const auto nearest = std::min_element(grid.begin(), grid.end(), [&](double a, double b) {
            return std::abs(a + *songStart - at) < std::abs(b + *songStart - at);
        });
        SCOPED_TRACE("change ending at frame " + std::to_string(end));
        // One frame plus 2 ms is about 35 ms. Even at 174 bpm the beats lie 345 ms apart, so a
        // change midway between two of them fails.
        EXPECT_LE(std::abs(*nearest + *songStart - at), kFrame + 0.002);
        beatIndex.push_back(static_cast<size_t>(nearest - grid.begin()));
    }
    // Each photo stays its N beats, about the fixed rhythm's 4 s.
    EXPECT_EQ(beatIndex[1] - beatIndex[0], static_cast<size_t>(BeatsPerPhotoFor(bpm)));
    // Being on a beat is not enough: this also rejects a first photo cut away after only a beat or
    // two.
    EXPECT_GE(static_cast<double>(ends[0]) / kFps, 3.0);
}

// GoogleTest needs unique names without dots, hence the whole number and the suffix that separates
// the two 140 bpm cases, "At140Bpm" and "At140BpmAfterAnIntro".
INSTANTIATE_TEST_SUITE_P(Tempos, MakeCutsOnBeats,
                         ::testing::Values(CutCase{90.0, false}, CutCase{120.0, false}, CutCase{128.0, false},
                                           CutCase{140.0, false}, CutCase{174.0, false}, CutCase{140.0, true}),
                         [](const auto& info) {
                             return "At" + std::to_string(static_cast<int>(info.param.bpm)) + "Bpm" +
                                    (info.param.intro ? "AfterAnIntro" : "");
                         });

// Makes one video without --cuts and one with --cuts beats from the same song and photos, and
// expects identical pictures.
TEST(MakeCutsOnBeatsFallback, ASongWithoutABeatKeepsTheFixedRhythmFrameForFrame)
{
    const std::string folder = testing::TempFolder("cuts-babble");
    std::string error;
    const auto song = testing::WriteAudioFixture(folder, "babble", testing::BabbleAudio(44100, kSongSeconds),
                                                 platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    const std::vector<std::string> photos = SolidPhotos(folder);
    const std::string fixed = Make(folder, "fixed", *song, photos, {});
    const std::string beats = Make(folder, "beats", *song, photos, {"--cuts", "beats"});
    std::ifstream logFile(folder + "/beats.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    // Shows that the beats were looked for and turned down; equal frames alone would also result
    // if the option were ignored.
    EXPECT_NE(log.find("FadeImage: the song's beats are not sure ("), std::string::npos) << log;
    const auto fixedFrames = testing::DecodeVideoFrames(fixed, kFps);
    const auto beatFrames = testing::DecodeVideoFrames(beats, kFps);
    ASSERT_EQ(fixedFrames.size(), beatFrames.size());
    // Without this, two empty videos would pass the loop below without a single comparison.
    ASSERT_FALSE(fixedFrames.empty());
    for (size_t i = 0; i < fixedFrames.size(); ++i)
        ASSERT_EQ(testing::MeanPixelDifference(fixedFrames[i].image, beatFrames[i].image), 0.0) << "frame " << i;
    // The fixed rhythm: the first change ends 4.4 s in.
    EXPECT_NEAR(static_cast<double>(ChangeEnds(fixedFrames).front()), 4.4 * kFps, 1.0);
}

// Covers a near miss of a valid word, a count of zero and a count that is not a number. The test
// creates neither song.wav nor a.png, so the message is checked as well as the exit code, to tell
// this refusal from one about the files.
TEST(MakeCutsOnBeatsOption, RefusesARhythmItDoesNotKnow)
{
    for (const char* bad : {"beat", "beats:0", "beats:x"}) {
        SCOPED_TRACE(bad);
        const testing::CommandResult result = testing::RunZorvane({"make", "song.wav", "a.png", "--cuts", bad});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("--cuts takes fixed, beats or beats:N"), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace zorvane::app
