/*
 * Runs the make and render commands from end to end and judges them by what a user gets: the exit
 * code, the printed path, the files left in the folder and the video itself. Songs and photos are
 * generated for each test, then the finished file is probed for its format or decoded to look at
 * its first frames. Most tests use make, which takes songs and photos as arguments. The last one
 * uses render with launch and session files, and looks up the controls to tap in the edit scene.
 */
#include "app/Headless.hpp"
#include "app/ScreenMap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "platform/video/VideoEncoders.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/RunCommand.hpp"
#include "support/VideoProbe.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;
using testing::RunZorvane;

// Gives an empty string when the file cannot be opened, so a check that some text is absent also
// passes for a missing file.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The red value marks the photo while green follows x and blue follows y, both wrapping at 256:
// the pixel at x 299, y 399 gets green 43 and blue 143.
std::string Photo(const std::string& dir, const std::string& name, uint8_t red)
{
    const std::string path = dir + "/" + name;
    testing::WritePng(path, 300, 400, [red](int x, int y) {
        return testing::Rgba{red, static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 255};
    });
    return path;
}

// Names are sorted because directory_iterator promises no order, and the caller compares the whole
// list.
std::vector<std::string> MakeFiles(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MakeCommand, MakesAPhonePlayableVideoUnderTheAskedName)
{
    const std::string dir = testing::TempFolder("make-video");
    // The inputs get a folder of their own, so that the output folder lists nothing but what the
    // command left there.
    const std::string in = testing::TempFolder("make-inputs");
    std::string error;
    const auto song = testing::WriteAudioFixture(in, "song", testing::ClickAudio(44100, 2, 20.0, 0.5, 0.25),
                                                 platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    const std::string video = dir + "/clip.mp4";
    const auto result =
        RunZorvane({"make", *song, Photo(in, "a.png", 200), Photo(in, "b.png", 40), "--theme", "lovely rain",
                    "--effect", "GOLD", "--caption", "Hello", "--intro", "CLASSIC", "--text1", "Hi", "-o", video});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Standard output holds the path and a newline and nothing else, so a script can use it as it
    // is.
    EXPECT_EQ(result.out, video + "\n");
    EXPECT_EQ(result.err, ""); // no terminal: no progress bar, and the log is in its file
    // The video under its name and the log beside it; no recorder's name left behind.
    EXPECT_EQ(MakeFiles(dir), (std::vector<std::string>{"clip.log", "clip.mp4"}));
    // Every tap found its control: the caption, the intro's text and the save went through.
    const std::string log = Slurp(dir + "/clip.log");
    // This would also pass with no log at all; the lines required next rule that out.
    EXPECT_EQ(log.find("make: session entry"), std::string::npos) << log;
    for (const char* line : {"mil gaya Hello", "INTRRRRRClassicTheme", "YYYY ClassicTheme", "Saved recording to: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    const auto info = testing::ProbeVideoFile(video, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->videoCodec, "h264");
    EXPECT_EQ(info->pixelFormat, "yuv420p");
    EXPECT_EQ(info->width, 720);
    EXPECT_EQ(info->height, 1280);
    EXPECT_NEAR(info->frameRate, 30.0, 0.01);
    EXPECT_EQ(info->audioCodec, "aac");
    EXPECT_TRUE(info->indexBeforeData);
    // Two photos: 16 seconds of composition and the two-second end splash.
    EXPECT_NEAR(info->videoSeconds, 18.0, 0.2);
}

// The build's other encoder, by name, gives a file a phone plays as it does x264's.
TEST(MakeCommand, WritesWithTheEncoderAsked)
{
    // Which encoders exist depends on the build, so a build without this one skips the test
    // instead of failing it.
    const std::vector<std::string> encoders = platform::VideoEncoderNames();
    if (std::find(encoders.begin(), encoders.end(), "openh264") == encoders.end())
        GTEST_SKIP() << "openh264 is not in this build";
    const std::string dir = testing::TempFolder("make-openh264");
    std::string error;
    const auto song = testing::WriteAudioFixture(dir, "song", testing::ClickAudio(44100, 2, 4.0, 0.5, 0.25),
                                                 platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    const std::string video = dir + "/clip.mp4";
    const auto result = RunZorvane({"make", *song, Photo(dir, "a.png", 200), "--encoder", "openh264", "-o", video});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto info = testing::ProbeVideoFile(video, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->videoCodec, "h264");
    EXPECT_EQ(info->videoProfile, "Main");
    EXPECT_EQ(info->pixelFormat, "yuv420p");
    EXPECT_EQ(info->width, 720);
    EXPECT_EQ(info->height, 1280);
    EXPECT_TRUE(info->indexBeforeData);
    // Longer than the two-second end splash alone, so some of the composition must have been
    // encoded too.
    EXPECT_GT(info->videoSeconds, 2.0);
}

// The first frame's mean colour, and how far it is from a colour.
double Distance(const platform::RgbaImage& image, int r, int g, int b)
{
    // Averages each colour channel over the image, ignoring alpha, and returns the sum of the
    // three absolute differences, from 0 to 765. A mean of 240, 230, 215 against 246, 238, 220
    // gives 6 + 8 + 5 = 19. The image must have pixels, as an empty one yields 0/0.
    double sum[3] = {0, 0, 0};
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum[c] += image.pixels[i + static_cast<size_t>(c)];
    const double n = static_cast<double>(image.pixels.size() / 4);
    return std::abs(sum[0] / n - r) + std::abs(sum[1] / n - g) + std::abs(sum[2] / n - b);
}

TEST(MakeCommand, AVideoOfTheAskedSizeOpensOnItsIntro)
{
    const std::string dir = testing::TempFolder("make-sized");
    const std::string in = testing::TempFolder("make-sized-inputs");
    std::string error;
    const auto song = testing::WriteAudioFixture(in, "song", testing::ClickAudio(44100, 2, 20.0, 0.5, 0.25),
                                                 platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    const std::string video = dir + "/big.mp4";
    // Twelve characters as a person reads them (vowel signs on their letters, one emoji), fewer
    // than the code points they are made of; a one-line use of a two-line intro.
    const auto result =
        RunZorvane({"make", *song, Photo(in, "a.png", 200), Photo(in, "b.png", 40), "--intro", "classic", "--text1",
                    "नमस्ते दुनिया 🎉", "--width", "1080", "--height", "1920", "-o", video});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto info = testing::ProbeVideoFile(video, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->width, 1080);
    EXPECT_EQ(info->height, 1920);
    // One frame is enough, as only the opening matters. The threshold below leaves wide room: the
    // first photo as written averages about 200, 112, 107, which is some 285 away from the card's
    // colour, against a limit of 30.
    const auto frames = testing::DecodeVideoFrames(video, 30.0, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.front().frameIndex, 0);
    // The classic intro's paper card covers the screen from the first frame; the photos are
    // red and dark under it.
    EXPECT_LT(Distance(frames.front().image, 246, 238, 220), 30.0) << "the first frame is the intro's";
}

TEST(MakeCommand, EveryIntroCoversThePhotosFromTheFirstFrame)
{
    const std::string dir = testing::TempFolder("make-intros");
    std::string error;
    const auto song = testing::WriteAudioFixture(dir, "song", testing::ClickAudio(44100, 2, 20.0, 0.5, 0.25),
                                                 platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    // Photos of a red no intro uses, so a frame that shows them is easy to tell.
    std::vector<std::string> photos;
    for (const char* name : {"a.png", "b.png"}) {
        photos.push_back(dir + "/" + name);
        ASSERT_TRUE(testing::WritePng(photos.back(), 90, 160, [](int, int) {
            return testing::Rgba{230, 10, 10, 255};
        }));
    }
    // Each row starts with the intro's name, followed by the text options for it; the travel row
    // has none. The whole row is placed straight after --intro, so the name has to come first.
    const std::vector<std::vector<std::string>> intros = {{"classic", "--text1", "Summer"},
                                                          {"neon heart", "--text1", "Forever"},
                                                          {"travel"},
                                                          {"confetti", "--text1", "Hooray", "--text2", "Anya"},
                                                          {"feather", "--text1", "With Love"}};
    for (const std::vector<std::string>& intro : intros) {
        SCOPED_TRACE(intro.front());
        const std::string video = dir + "/intro.mp4";
        std::vector<std::string> arguments = {"make", *song, photos[0], photos[1], "--intro"};
        arguments.insert(arguments.end(), intro.begin(), intro.end());
        // All rounds write to the same file name, so from the second round on the video already
        // exists and --force is needed to replace it.
        arguments.insert(arguments.end(), {"-o", video, "--force"});
        const auto result = RunZorvane(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Six frames at 30 per second cover the first 0.2 seconds, so an intro that only fades or
        // slides into place after the first frame is caught as well.
        const auto frames = testing::DecodeVideoFrames(video, 30.0, 6);
        ASSERT_EQ(frames.size(), 6u);
        for (const auto& frame : frames) {
            SCOPED_TRACE("frame " + std::to_string(frame.frameIndex));
            size_t red = 0;
            const std::vector<uint8_t>& p = frame.image.pixels;
            // The photos' 230, 10, 10 lies 60 inside each of these bounds, which leaves room for
            // the shifts of scaling and lossy video coding.
            for (size_t i = 0; i < p.size(); i += 4) red += p[i] > 170 && p[i + 1] < 70 && p[i + 2] < 70;
            // Fewer than one pixel in 200 may look like the photos. A 720x1280 frame has 921,600
            // pixels, so the limit is 4,608.
            EXPECT_LT(red, p.size() / 4 / 200) << "the photos show through the intro";
        }
    }
}

TEST(MakeCommand, RenderWritesTheVideoButExitsThreeWhenTheSongAndPhotosNeverLoad)
{
    const std::string dir = testing::TempFolder("render-missing");
    const std::string launch = dir + "/launch.json", session = dir + "/session.json";
    // Both paths point into the fresh temporary folder, at files that are never created. The JSON
    // is pasted together as text, so the folder's path must not contain quotes or backslashes.
    std::ofstream(launch) << R"({"audioPath": ")" << dir << R"(/absent.mp3?Gone?", "downloadedImage": ")" << dir
                          << R"(/absent.png", "themeType": "inApp", "profileName": ""})";
    // The save control and the watermark choice, found where a person finds them.
    std::string tapSave, tapChoice;
    {
        // The block ends the engine and the scene before the command is run; only the two paths
        // found here outlive it. The scene is declared after the engine and is therefore destroyed
        // first.
        RegisterModuleTypes();
        engine::EngineConfig config;
        config.sceneDirectory = DefaultAssetDirectory() + "/scenes";
        config.spriteLoader = [](std::string_view name) {
            return engine::LoadSpriteAsset(DefaultAssetDirectory(), name);
        };
        engine::Engine engine(std::move(config));
        std::string error;
        auto edit = ReadSceneNamed(DefaultAssetDirectory() + "/scenes", "EditScene", error);
        ASSERT_TRUE(edit) << error;
        // The control is found by the method its button calls, not by a path written here, so
        // moving the button within the scene does not break the test.
        tapSave = ScreenMap(*edit).ButtonFor("SavingController", "OpenWatermarkDialog");
        tapChoice = ScreenMap(*edit).ButtonFor("SavingController", "WithoutWatermark");
    }
    // An empty path would make a session entry that taps nothing, so a failed lookup stops the
    // test before the long render.
    ASSERT_FALSE(tapSave.empty());
    ASSERT_FALSE(tapChoice.empty());
    // The order matters: the first tap opens the watermark dialog, and the choice in it can be
    // tapped only after that.
    std::ofstream(session) << R"([{"at": 0.5, "tap": ")" << tapSave << R"("}, {"at": 0.8, "tap": ")" << tapChoice
                           << R"("}])";
    // Here -o names a folder and the command picks the file name itself, whereas the make tests
    // above give the full name.
    const auto result = RunZorvane({"render", "--launch", launch, "--session", session, "-o", dir});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("the video is written, but the song never loaded and no photo loaded"), std::string::npos)
        << result.err;
    // rfind with position 0 looks only at the start, so this asks whether the output begins with
    // the folder and ZR_. It must be fatal: past it the output is known not to be empty, so taking
    // one from its size cannot wrap round.
    ASSERT_EQ(result.out.rfind(dir + "/ZR_", 0), 0u) << result.out;
    // Drops the newline that ends the printed path.
    const std::string video = result.out.substr(0, result.out.size() - 1);
    std::string error;
    const auto info = testing::ProbeVideoFile(video, error);
    ASSERT_TRUE(info) << error;
    EXPECT_NEAR(info->videoSeconds, 27.0, 0.2); // one photo: 25 seconds, and the end splash
    EXPECT_TRUE(fs::exists(dir + "/zorvane.log"));
}

} // namespace
} // namespace zorvane::app
