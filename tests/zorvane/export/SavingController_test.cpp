/*
 * Walks a save from the watermark choice to the share screen and judges it by object states, by
 * the frames in which log lines appear, and by decoding the finished video. The SaveFlowTest
 * fixture supplies the world, the host, the recorder and the lists saved, failures and handedOver.
 * A test sets the photos first, then makes the choice, then steps frames until the save ends.
 * Delays are checked as frame counts, 30 to a second. The last test runs the same path through
 * Headless, with a launch file and a timed session in place of direct calls.
 */
#include "zorvane/export/SavingController.hpp"

#include "SaveFlowFixture.hpp"
#include "app/Headless.hpp"
#include "platform/audio/AudioDecoder.hpp"
#include "support/LogCapture.hpp"
#include "support/VideoProbe.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"
#include "zorvane/themes/IntroController.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <optional>

namespace zorvane {
namespace {

using testing::SaveFlowTest;

// Pixels lie row after row, four bytes each, and the fourth byte is dropped. In a 180 wide image
// the point (90, 160) starts at byte (160 * 180 + 90) * 4 = 115560. The cast makes the product
// size_t before it can grow past int. x and y must lie inside the image, as nothing here checks
// them.
std::array<int, 3> PixelAt(const platform::RgbaImage& image, int x, int y)
{
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Goes through the controller's current instance on each call, so a scene with an ImageController
// must be loaded, and its imageStatus object must carry a FadeImage.
FadeImage& Slideshow()
{
    return *ImageController::Instance->imageStatus->GetComponent<FadeImage>();
}

TEST_F(SaveFlowTest, TheChoiceFreezesTheScreenAndOneSecondLaterRestartsTheCompositionWithTheRecorder)
{
    SetPhotos(2);
    // Switched on by hand so that finding it off after the choice proves that the choice paused
    // it.
    Slideshow().SetEnabled(true);
    saving().OpenWatermarkDialog();
    EXPECT_TRUE(world->Object("Editing/Dialog").ActiveSelf());
    // Read before the choice with no frame stepped in between, so lines logged by the choice
    // itself carry this same number. The one-second delay below is measured from it.
    const int64_t choice = world->engine.FrameCount();
    saving().WithoutWatermark();
    EXPECT_FALSE(world->Object("Editing/Dialog").ActiveSelf());
    EXPECT_FALSE(world->Object("Photos/Mark").ActiveSelf());
    EXPECT_TRUE(saving().saveStart);
    EXPECT_FALSE(Slideshow().Enabled()) << "the slideshow pauses at the choice";
    EXPECT_TRUE(world->Object("Editing/Rendering").ActiveSelf());
    EXPECT_EQ(DataController::Instance->videoSeconds, 16) << "the length for two photos, not the launch's 25";
    EXPECT_EQ(FrameOf("Image count 2"), choice);

    // One frame per turn gives the exact frame in which recording starts. The limit of 60 frames
    // is twice the expected delay; if the recorder never starts, the value stays -1 and the
    // comparison below fails instead of the loop running on.
    int64_t started = -1;
    while (started < 0 && world->engine.FrameCount() < choice + 60) {
        world->Frames(1);
        if (recorder().IsRecording()) started = world->engine.FrameCount();
    }
    EXPECT_EQ(started, choice + 30) << "one second after the choice";
    // Equal frame numbers mean that the slideshow and the recording begin together, so the video
    // does not open in the middle of a photo sequence.
    EXPECT_EQ(FrameOf("ImageController Count more "), started) << "no intro: the slideshow restarts with the recorder";
    EXPECT_TRUE(Slideshow().Enabled());
    // The first sprite shows that the slideshow began again from the start and did not resume
    // where it was paused.
    EXPECT_EQ(ImageController::Instance->imageStatus->GetComponent<engine::Image>()->sprite,
              ImageController::Instance->allSprite.front());
    EXPECT_TRUE(world->Object("Song").GetComponent<engine::AudioSource>()->IsPlaying());
}

// With one photo there is nothing to fade between, so the component stays off for the whole save
// and the "Count more" restart is not logged. The length is 25 seconds, the value used when the
// photo count has no length of its own.
TEST_F(SaveFlowTest, OnePhotoIsNeverRestarted)
{
    SetPhotos(1);
    saving().WithWatermark();
    ASSERT_TRUE(RunUntilSaveEnds());
    EXPECT_EQ(Count("ImageController Count 1 "), 1);
    EXPECT_EQ(Count("ImageController Count more "), 0);
    EXPECT_FALSE(Slideshow().Enabled()) << "the single photo stays on screen";
    EXPECT_EQ(DataController::Instance->videoSeconds, 25);
}

TEST_F(SaveFlowTest, TheVideoLastsTheLengthPlusTheSplashAndIsHandedOverOnlyWhenComplete)
{
    SetPhotos(2);
    std::vector<bool> completeAtHandOff;
    // Assigning the callback replaces the one set before, so this one has to fill handedOver
    // itself for the comparison further down. The file is probed inside the call because that is
    // the moment that matters: after the save has ended, a file handed over too early could be
    // whole as well.
    host->onHandOff = ([&](std::string_view, std::string_view method, std::string_view text) {
        if (method != "openShareActivity") return;
        handedOver.emplace_back(text);
        std::string error;
        // Two conditions in one flag: the file can be read as a video, and it is alone in the
        // folder. An unfinished file beside it would make the count 2.
        completeAtHandOff.push_back(testing::ProbeVideoFile(std::string(text), error).has_value() &&
                                    FilesInFolder().size() == 1);
    });
    saving().WithWatermark();
    ASSERT_TRUE(RunUntilSaveEnds());
    // A failed save leaves saved empty, so the recorder's first reason is printed to explain the
    // wrong count.
    ASSERT_EQ(saved.size(), 1u) << (failures.empty() ? "" : failures.front());
    ASSERT_EQ(handedOver, saved);
    EXPECT_EQ(completeAtHandOff, std::vector<bool>{true}) << "the file is whole, no part file beside it";
    EXPECT_FALSE(saving().saveStart);
    // The strict comparisons need the three lines in three different, rising frames. The saved
    // line and the hand-off must then share one frame, so the share screen opens without a further
    // wait.
    EXPECT_LT(FrameOf("imagecan"), FrameOf("imagecanafter"));
    EXPECT_LT(FrameOf("imagecanafter"), FrameOf("Saved recording to: " + saved.front()));
    EXPECT_EQ(FrameOf("Saved recording to: " + saved.front()), FrameOf("host: openShareActivity " + saved.front()));
    EXPECT_EQ(std::filesystem::path(saved.front()).parent_path(), std::filesystem::path(folder));
    // rfind with position 0 can match at the very start of the name and nowhere else, so 0 means
    // that the name begins with the prefix.
    EXPECT_EQ(std::filesystem::path(saved.front()).filename().string().rfind("ZR_", 0), 0u);

    std::string error;
    const auto info = testing::ProbeVideoFile(saved.front(), error);
    ASSERT_TRUE(info) << error;
    // Two photos give 16 seconds and the splash adds 2, which makes 18. The tolerance is one frame
    // at 30 per second, plus a little for rounding.
    EXPECT_NEAR(info->videoSeconds, 18.0, 1.0 / 30 + 1e-6);
    EXPECT_EQ(info->width, 180);
    EXPECT_EQ(info->height, 320);
    EXPECT_EQ(info->audioCodec, "aac");

    const auto frames = testing::DecodeVideoFrames(saved.front(), 30.0);
    // 18 seconds at 30 frames per second are 540 frames. A fatal check, since the loop below would
    // prove little on a shorter list.
    ASSERT_EQ(frames.size(), 540u);
    for (const auto& frame : frames) {
        SCOPED_TRACE("frame " + std::to_string(frame.frameIndex));
        // The splash starts at frame 480 and runs to frame 539.
        const bool splash = frame.frameIndex >= 16 * 30;
        const auto centre = PixelAt(frame.image, 90, 160);
        // Comparing with the flag checks both directions: the centre must be green from frame 480
        // on, and must not be green in an earlier frame.
        EXPECT_EQ(centre[1] > 200 && centre[0] < 60, splash) << "the splash fills the last two seconds only";
        // The point is 20 rows above the bottom edge of the 320 high picture, and a strong red
        // there would be an editing control caught by the recorder.
        const auto strip = PixelAt(frame.image, 90, 300);
        EXPECT_FALSE(strip[0] > 200 && strip[1] < 60) << "no editing control in the video";
        if (!splash) {
            EXPECT_GT(PixelAt(frame.image, 90, 20)[2], 200) << "the watermark is in the video";
        }
        // Stops at the first bad frame so that hundreds of similar messages don't bury it.
        // HasFailure also counts failures from before the loop, in which case the loop ends after
        // its first frame.
        if (HasFailure()) break;
    }
}

TEST_F(SaveFlowTest, TheSongFadesOutOverTheSplash)
{
    SetPhotos(2);
    saving().WithoutWatermark();
    ASSERT_TRUE(RunUntilSaveEnds());
    ASSERT_EQ(saved.size(), 1u);
    const auto decoded = platform::DecodeAudioFile(saved.front());
    ASSERT_TRUE(decoded.audio) << decoded.error;
    const auto& pcm = *decoded.audio;
    // Root mean square level between two times in seconds. The time is first cut to a whole sample
    // index and then multiplied by the channel count, so a window always starts on the first
    // channel: 14.0 s at 44100 Hz in stereo gives 617400 * 2 = 1234800. The sum stops where the
    // samples end but is divided by the full window, so a missing tail counts as silence. `to`
    // must be later than `from`, or the divisor is zero.
    const auto rms = [&](double from, double to) {
        double sum = 0.0;
        const auto a = static_cast<size_t>(from * pcm.sampleRate) * pcm.channels;
        const auto b = static_cast<size_t>(to * pcm.sampleRate) * pcm.channels;
        for (size_t i = a; i < b && i < pcm.samples.size(); ++i) sum += pcm.samples[i] * pcm.samples[i];
        return std::sqrt(sum / static_cast<double>(b - a));
    };
    // The window ends half a second before the splash begins at 16 s, so the fade has no part in
    // it. The later levels are divided by this one, which takes the loudness of the tone itself
    // out of the comparison.
    const double playing = rms(14.0, 15.5);
    EXPECT_GT(playing, 0.3) << "the tone plays at full volume before the splash";
    // The splash runs from 16 to 18 s, so 17 s is its middle, and a window placed evenly around it
    // averages to about half.
    EXPECT_NEAR(rms(16.9, 17.1) / playing, 0.5, 0.1) << "half way through the splash, half the volume";
    // A straight fade still has a gain of 0.05 at 17.9 s and reaches 0 at 18 s, an RMS of about
    // 0.03, which leaves room below the limit.
    EXPECT_LT(rms(17.9, 18.0) / playing, 0.06) << "silent at the end";
}

// The second choice waits for the first save to end, since a choice made during a save is ignored.
// The number passed to the wait is the total of saves so far, 1 and then 2.
TEST_F(SaveFlowTest, TwoSavesGiveTwoFiles)
{
    SetPhotos(2);
    saving().WithWatermark();
    ASSERT_TRUE(RunUntilSaveEnds(1));
    saving().WithoutWatermark();
    ASSERT_TRUE(RunUntilSaveEnds(2));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_EQ(handedOver, saved);
    EXPECT_EQ(FilesInFolder().size(), 2u);
}

TEST_F(SaveFlowTest, ASecondChoiceWhileSavingIsIgnored)
{
    SetPhotos(2);
    saving().WithoutWatermark();
    // Recording starts 30 frames after the choice, so at frame 45 the second choice meets a
    // running recording and not just the delay before it.
    world->Frames(45);
    // The opposite of the first choice, so the mark would appear if this call had an effect.
    saving().WithWatermark();
    EXPECT_EQ(Count("SavingController: a save is already running; this choice is ignored"), 1);
    EXPECT_FALSE(world->Object("Photos/Mark").ActiveSelf()) << "the running save keeps its watermark choice";
    ASSERT_TRUE(RunUntilSaveEnds());
    // A choice that had been queued would start recording 30 frames after the first save; 60
    // frames give it time to show up.
    world->Frames(60);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(FilesInFolder().size(), 1u);
    EXPECT_EQ(Count("imagecanafter"), 1);
}

// An intro that closes three seconds after it starts, as the intro objects' animations do.
constexpr const char* kIntroScene = R"({"name": "Intros", "objects": [
    {"name": "IntroUI", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera"}}, {"type": "CanvasScaler"},
        {"type": "IntroController", "fields": {"travelTheme": "IntroUI/Travel", "themeUiPanel": "IntroUI"}}],
     "children": [{"name": "Travel", "active": false, "components": [{"type": "AnimationEvents"},
        {"type": "Animator", "fields": {"controller": {"states": [{"name": "Play", "clip": {"length": 3,
            "curves": [{"path": "", "property": "scale.x", "keys": [[0, 1], [3, 1]]}],
            "events": [{"time": 3, "operation": "ClosingTheme"}]}}]}}}]}]}]})";

// A missing name and an empty one are separate cases: the first is an intro name that was never
// set, the second is what the back key leaves behind when the person goes back from the intro
// scene. Both let the slideshow restart at once.
struct IntroCase {
    const char* name;
    std::optional<std::string> intro;
    int restartAfterFrames; // from the recorder's first frame
};

class SlideshowRestart : public SaveFlowTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(SlideshowRestart, WaitsForTheIntrosClosingEvent)
{
    // Loaded beside the fixture's scene, whose photos and recorder are still used. One frame
    // passes before the name is set through IntroController::Instance.
    world->Load(kIntroScene);
    world->Frames(1);
    IntroController::Instance->introThemename = GetParam().intro;
    SetPhotos(2);
    saving().WithWatermark();
    int64_t started = -1;
    // The longest case needs 30 frames of delay and 90 of intro, 120 together, so 200 leaves a
    // margin and still ends if the restart never comes.
    for (int i = 0; i < 200 && FrameOf("ImageController Count more ") < 0; ++i) {
        world->Frames(1);
        if (started < 0 && recorder().IsRecording()) started = world->engine.FrameCount();
    }
    ASSERT_GE(started, 0);
    EXPECT_EQ(FrameOf("Intro Theme Name " + GetParam().intro.value_or("")), started);
    // For TravelTheme the clip closes after 3 seconds, which is 90 frames at 30 per second. The
    // other cases expect 0, the recorder's own first frame.
    EXPECT_EQ(FrameOf("ImageController Count more ") - started, GetParam().restartAfterFrames);
    EXPECT_EQ(Count("ImageController Count more "), 1);
    // An optional without a value is not equal to the text, so the case with no intro name skips
    // this block just as the empty name does.
    if (GetParam().intro == "TravelTheme") {
        EXPECT_EQ(FrameOf("Closing Object6"), FrameOf("ImageController Count more "));
        EXPECT_FALSE(world->Object("IntroUI/Travel").ActiveSelf()) << "the edit screen is in front: it stays closed";
    }
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these names to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SlideshowRestart,
                         ::testing::Values(IntroCase{"NoIntroScene", std::nullopt, 0},
                                           IntroCase{"LeftWithoutIntro", "", 0},
                                           IntroCase{"TravelTheme", "TravelTheme", 90}),
                         [](const auto& info) { return std::string(info.param.name); });

// A recorder that cannot make the file, at the start or at the finish.
enum class Breakage { FolderMissingAtStart, FolderRemovedWhileRecording };

class SaveFailureTest : public SaveFlowTest, public ::testing::WithParamInterface<Breakage> {};

// Both kinds of breakage must end alike: one failure with a reason, no hand-off, and a flow that
// is ready for another save.
TEST_P(SaveFailureTest, IsReportedAndLetsThePersonSaveAgain)
{
    SetPhotos(2);
    const std::string videos = folder + "/videos";
    std::filesystem::create_directory(videos);
    host->SetRecordingFolder(videos);
    // The old world also has to go before the new one is built because DataController keeps the
    // first instance it meets.
    world.reset(); // the recorder reads the folder when it is made
    world = std::make_unique<testing::World>(testing::WithHost(host.get()));
    world->Load(testing::kSaveScene);
    world->Frames(1);
    // The listeners added earlier belonged to the old recorder. Without these two, saved and
    // failures would stay empty whatever the new recorder reports.
    recorder().onSaved.AddListener([this](std::string path) { saved.push_back(std::move(path)); });
    recorder().onSaveFailed.AddListener([this](std::string reason) { failures.push_back(std::move(reason)); });
    // Needed a second time because the first photos went to the world that was just destroyed.
    SetPhotos(2);

    // Removed after the recorder has taken the folder and before the choice, so the failure comes
    // when recording starts.
    if (GetParam() == Breakage::FolderMissingAtStart) std::filesystem::remove_all(videos);
    saving().WithWatermark();
    if (GetParam() == Breakage::FolderRemovedWhileRecording) {
        // 90 frames are three seconds: one of delay and about two of recording, so the folder
        // disappears under a file that is being written.
        world->Frames(90);
        ASSERT_TRUE(recorder().IsRecording());
        std::filesystem::remove_all(videos);
    }
    ASSERT_TRUE(RunUntilSaveEnds());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(handedOver.empty()) << "nothing goes to the share screen";
    // The logged reason must be the very text that the listeners receive.
    EXPECT_TRUE(LineStartsWith("RecordingController: the video could not be saved: " + failures.front()));
    EXPECT_FALSE(failures.front().empty());
    EXPECT_FALSE(saving().saveStart) << "the person can save again";
    EXPECT_FALSE(world->Object("Editing/Rendering").ActiveSelf());
    EXPECT_FALSE(std::filesystem::exists(videos)) << "no file was made under any name";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailureTest,
                         ::testing::Values(Breakage::FolderMissingAtStart, Breakage::FolderRemovedWhileRecording),
                         [](const auto& info) {
                             return std::string(info.param == Breakage::FolderMissingAtStart
                                                    ? "FolderMissingAtStart"
                                                    : "FolderRemovedWhileRecording");
                         });

} // namespace
} // namespace zorvane

namespace zorvane {
namespace {

// The open theme with its caption label, and the caption's two controllers.
constexpr const char* kCaptionScene = R"({"name": "Captions", "objects": [
    {"name": "Themes", "components": [{"type": "ParticlesThemeController"}]},
    {"name": "Captions", "components": [{"type": "ParticleTextController", "fields": {"tempSelectedTheme": "Theme"}}]},
    {"name": "Theme", "components": [{"type": "ParticleText"}],
     "children": [{"name": "Text", "components": [{"type": "RichText", "fields": {"text": "Enter Text"}}]}]}]})";

// shownInVideo is the label state expected once recording runs. The scene's label reads "Enter
// Text", so a caption with those words counts as not written.
struct CaptionCase {
    const char* name;
    bool themeHasCaption;
    std::optional<std::string> caption;
    bool shownInVideo;
};

class CaptionInTheVideo : public testing::SaveFlowTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionInTheVideo, ShowsOnlyACaptionThePersonWrote)
{
    world->Load(kCaptionScene);
    world->Frames(1);
    auto& label = *world->Object("Theme/Text").GetComponent<engine::RichText>();
    world->Object("Theme").GetComponent<ParticleText>()->FindTextComponent();
    ParticleTextController::Instance->textActive = GetParam().themeHasCaption;
    ParticlesThemeController::Instance->particleText = GetParam().caption;
    SetPhotos(2);
    saving().WithWatermark();
    // One frame short of the 30-frame delay, the label must still be visible. The two further
    // frames lead just past the start of the recording.
    world->Frames(29);
    EXPECT_TRUE(label.Enabled()) << "untouched until the recording starts";
    world->Frames(2);
    ASSERT_TRUE(recorder().IsRecording());
    EXPECT_EQ(label.Enabled(), GetParam().shownInVideo);
}

// The second last and last cases show the two ways to stay visible: the person's own words, or a
// theme without a caption, whose label is left alone even though it holds the prompt text.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionInTheVideo,
                         ::testing::Values(CaptionCase{"NeverWritten", true, std::nullopt, false},
                                           CaptionCase{"Empty", true, "", false},
                                           CaptionCase{"LeftAsThePrompt", true, "Enter Text", false},
                                           CaptionCase{"ThePersonsOwn", true, "Happy birthday Asha", true},
                                           CaptionCase{"AThemeWithoutCaption", false, "Enter Text", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvane

namespace zorvane::app {
namespace {

// The edit scene as a person works it: two photos from the host, save, with watermark.
TEST(EditSceneSave, RecordsTheCompositionAndHandsTheFileToTheShareScreen)
{
    const std::string dir = testing::TempFolder("edit_scene_save");
    std::string error;
    // 30 seconds of tone outlast the 18 second video, so the song cannot run out during the
    // recording.
    const auto song = testing::WriteAudioFixture(dir, "song", testing::ToneAudio(44100, {330.0, 440.0}, 30.0),
                                                 platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song) << error;
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(testing::WritePng(dir + "/" + name + ".png", 120, 160, [](int x, int) {
            // x ends at 119, so x * 2 is at most 238 and fits into a byte without wrapping.
            return testing::Rgba{static_cast<uint8_t>(x * 2), 90, 160, 255};
        }));
    // audioPath joins its parts with question marks: the file, the title and an empty third part.
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Headless::Start is given its path.
    std::ofstream(dir + "/launch.json") << nlohmann::json{{"themeType", "inApp"},
                                                          {"transitionThemeName", "Lovely Rain"},
                                                          {"profileName", "Asha"},
                                                          {"audioPath", *song + "?My Song?"},
                                                          {"downloadedImage", dir + "/a.png"}};
    // The times follow the order the screen needs: photos at 0.5 s, the save button at 1.0 s, and
    // the dialog's button at 1.5 s, once the dialog is open. The two photo paths travel in one
    // text, separated by a question mark.
    std::ofstream(dir + "/session.json") << nlohmann::json::array(
        {{{"at", 0.5},
          {"message",
           {{"object", "ImageController"},
            {"operation", "GetImagesFromAndroid"},
            {"text", dir + "/a.png?" + dir + "/b.png"}}}},
         {{"at", 1.0}, {"tap", "BottomUI/SaveButton"}},
         {{"at", 1.5}, {"tap", "SaveUI/WatermarkDialog/Panel/WithWatermark"}}});
    // Made beforehand because a save into a missing folder fails.
    std::filesystem::create_directory(dir + "/videos");
    // Declared before the start so that the lines logged while the scene loads are captured too.
    testing::LogCapture log;
    HeadlessOptions options;
    options.launchPath = dir + "/launch.json";
    options.sessionPath = dir + "/session.json";
    options.assetDirectory = DefaultAssetDirectory();
    options.recordingFolder = dir + "/videos";
    auto run = Headless::Start(options, error);
    ASSERT_NE(run, nullptr) << error;
    std::string shared;
    // Set before the first frame runs. The text arrives as a view and is copied into shared, which
    // outlives the call and ends the stepping below.
    run->onHandOff = [&](std::string_view method, std::string_view text) {
        if (method == "openShareActivity") shared = text;
    };
    ASSERT_TRUE(testing::StepUntil([&] { return !shared.empty(); }, [&] { run->RunFrame(); }));

    for (const std::string& line : log.lines) EXPECT_NE(line.rfind("Scene ", 0), 0u) << line;
    EXPECT_TRUE(log.Contains("Image count 2"));
    EXPECT_TRUE(log.Contains("Saved recording to: " + shared));
    EXPECT_EQ(std::filesystem::path(shared).parent_path(), std::filesystem::path(dir + "/videos"));
    const auto info = testing::ProbeVideoFile(shared, error);
    ASSERT_TRUE(info) << error;
    // Again 16 seconds for two photos plus 2 for the splash. The launch file gives no width or
    // height, so the size is the default 720 x 1280.
    EXPECT_NEAR(info->videoSeconds, 18.0, 1.0 / 30 + 1e-6);
    EXPECT_EQ(info->width, 720);
    EXPECT_EQ(info->height, 1280);
    // With the index ahead of the media data, a player can begin before it has read the whole
    // file.
    EXPECT_TRUE(info->indexBeforeData);
    EXPECT_TRUE(run->Engine().FindActive("Watermark"));
    EXPECT_TRUE(run->Engine().FindActive("RenderingScreen")) << "left for the share screen to cover";
    EXPECT_TRUE(run->Engine().FindActive("EndSplash"));
}

} // namespace
} // namespace zorvane::app
