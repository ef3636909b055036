/*
 * Runs the song and the slideshow together and checks when photos change against the song
 * position. Start writes the song, launches with the wanted photoCuts value and returns once the
 * song is playing; only then does a test hand over the photos, because the beat plan counts from
 * the position at that moment. UntilShownWhole steps frame by frame until a given photo is fully
 * opaque. One test covers a drum loop with a clear beat, the other a sound without one, where the
 * fixed rhythm must take over.
 */
#include "embed/EmbedHost.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zorvane {
namespace {

constexpr const char* kScene = R"({"name": "EditScene", "objects": [
    {"name": "Data", "components": [{"type": "DataController"}]},
    {"name": "Song", "components": [{"type": "AudioSource"},
        {"type": "AudioController", "fields": {"audioSource": "Song"}}]},
    {"name": "Images", "components": [{"type": "ImageController", "fields": {"imageStatus": "Photo"}}]},
    {"name": "Photo", "components": [{"type": "Image"}, {"type": "FadeImage", "enabled": false}]}]})";

// The length of one frame in seconds, used both to step back to a frame's start and as the
// tolerance for events that are seen only once a frame.
constexpr double kFrame = 1.0 / 30.0;

// The edit scene's song and slideshow, launched with photo changes on the beat.
class BeatSlideshowTest : public ::testing::Test {
protected:
    BeatSlideshowTest() : m_dir(testing::TempFolder("beat-slideshow"))
    {
        for (int i = 0; i < 3; ++i) {
            photos.push_back(m_dir + "/p" + std::to_string(i) + ".png");
            testing::WritePng(photos.back(), 4, 4, [i](int, int) { return testing::Rgba{uint8_t(80 * i), 0, 0, 255}; });
        }
    }
    // The assertions return from this function when they fail, so it has to return void.
    void Start(const platform::PcmAudio& song, const std::string& cuts)
    {
        std::string error;
        const auto path = testing::WriteAudioFixture(m_dir, "song", song, platform::AudioFileFormat::Wav, error);
        ASSERT_TRUE(path) << error;
        // The descriptor ends in an empty thumbnail part, as this scene has no place for a
        // thumbnail.
        auto launch = LaunchFile::Parse(
            {{"themeType", "inApp"}, {"profileName", ""}, {"audioPath", *path + "?song?"}, {"photoCuts", cuts}}, "l",
            error);
        ASSERT_TRUE(launch) << error;
        host = std::make_unique<embed::EmbedHost>(std::move(launch));
        world = std::make_unique<testing::World>(testing::WithHost(host.get()));
        world->Load(kScene);
        source = world->Object("Song").GetComponent<engine::AudioSource>();
        photo = world->Object("Photo").GetComponent<engine::Image>();
        slideshow = world->Object("Photo").GetComponent<FadeImage>();
        for (int i = 0; i < 600 && !source->IsPlaying(); ++i) world->Frames(1);
        ASSERT_TRUE(source->IsPlaying());
    }
    void HandOverPhotos()
    {
        std::string list;
        for (const std::string& p : photos) list += (list.empty() ? "" : "?") + p;
        // The photos go over as one string with question marks between the paths and none at the
        // end, since a trailing one would add an empty part.
        ImageController::Instance->GetImagesFromAndroid(list);
    }
    // The song position each frame shows: the start of the frame's samples.
    [[nodiscard]] bool Logged(const std::string& start) const
    {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const std::string& l) { return l.starts_with(start); });
    }
    // The source's time is taken back by one frame: at 2.0 s this gives about 1.967 s.
    [[nodiscard]] double Heard() const { return source->Time() - kFrame; }
    // Runs until the shown photo is `index` at full alpha; the song position then.
    double UntilShownWhole(size_t index, double within)
    {
        const double until = world->engine.TimeSinceStart() + within;
        while (world->engine.TimeSinceStart() < until) {
            world->Frames(1);
            // Sprites are known by the path they came from. The exact comparison with 1 skips the
            // frames in which the photo is still fading in.
            if (photo->sprite && photo->sprite->name == photos[index] && photo->color.a == 1.0f) return Heard();
        }
        return -1.0;
    }

    std::vector<std::string> photos;
    testing::LogCapture log;
    // Declared before the world so that it is destroyed after it; the pointers below are found in
    // the world and are good only while it lives.
    std::unique_ptr<embed::EmbedHost> host;
    std::unique_ptr<testing::World> world;
    engine::AudioSource* source = nullptr;
    engine::Image* photo = nullptr;
    FadeImage* slideshow = nullptr;

private:
    std::string m_dir;
};

TEST_F(BeatSlideshowTest, EachFadeEndsOnTheBeatEveryNBeatsAndStopsWhenDisabled)
{
    testing::DrumLoop loop;
    loop.seconds = 24.0;
    Start(testing::DrumLoopAudio(loop), "beats:6");
    world->Frames(10);
    const double handedAt = Heard();
    HandOverPhotos();
    // The text stops at the decimal point, so the fraction of the measured tempo may vary.
    EXPECT_TRUE(Logged("FadeImage: photo changes on the beat, every 6 beats at 120."))
        << ::testing::PrintToString(log.lines);
    // Beats every 0.5 s from 0: the first strong one after the hand-over, then 6 beats a photo.
    const double anchor = std::ceil(handedAt / 0.5) * 0.5;
    // If the photos were handed over at 0.33 s, the anchor is ceil(0.66) * 0.5 = 0.5 s, so photo 1
    // should be whole at about 3.5 s and photo 2 at about 6.5 s.
    const double first = UntilShownWhole(1, 6.0);
    EXPECT_NEAR(first, anchor + 3.0, kFrame + 0.015);
    const double second = UntilShownWhole(2, 6.0);
    // Measured from the first change, so an error in the anchor can't hide a wrong spacing: 6
    // beats of 0.5 s are 3 s.
    EXPECT_NEAR(second - first, 3.0, kFrame + 0.015);

    // Disabled, it changes nothing; enabled again, it starts over from the first photo.
    slideshow->SetEnabled(false);
    slideshow->SetEnabled(true);
    ASSERT_EQ(photo->sprite->name, photos[0]);
    slideshow->SetEnabled(false);
    // Three hundred frames are about 10 s, far more than the 3 s between changes, so a slideshow
    // still running would have moved on.
    world->Frames(300);
    EXPECT_EQ(photo->sprite->name, photos[0]);
    EXPECT_FLOAT_EQ(photo->color.a, 1.0f);
}

TEST_F(BeatSlideshowTest, ASongWithoutASureBeatKeepsTheFixedRhythmAndSaysWhy)
{
    Start(testing::BabbleAudio(44100, 12.0), "beats");
    HandOverPhotos();
    // Only the part up to the bracket is fixed; the reason follows it.
    EXPECT_TRUE(Logged("FadeImage: the song's beats are not sure (")) << ::testing::PrintToString(log.lines);
    const double start = world->engine.TimeSinceStart();
    // The returned song position isn't needed, since the fixed rhythm is timed on the engine's
    // clock. A timeout still shows, because about 6 s would have passed instead of 4.4.
    UntilShownWhole(1, 6.0);
    // The fixed rhythm: a 4 s hold and 0.4 s of fades.
    EXPECT_NEAR(world->engine.TimeSinceStart() - start, 4.4, kFrame + 1e-6);
}

} // namespace
} // namespace zorvane
