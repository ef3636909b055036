/*
 * Plays a song through a small scene, from the launch file's audioPath to the engine's audio
 * source. The descriptor is split at question marks into song path, shown name and thumbnail path.
 * Start builds the host, then the world on top of it, loads the scene and runs frames until the
 * song plays or an error is logged. The tests then read the source, the name text, the thumbnail
 * image and the captured log.
 */
#include "zorvane/media/AudioController.hpp"

#include "embed/EmbedHost.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

// The fields refer to objects by name or by path, such as UI/Name, so renaming an object here
// means changing the field and the lookups in the fixture. The text begins as "old name" so that a
// test can see whether it was replaced.
constexpr const char* kScene = R"({"name": "EditScene", "objects": [
    {"name": "Data", "components": [{"type": "DataController"}]},
    {"name": "Song", "components": [{"type": "AudioSource"},
        {"type": "AudioController", "fields": {"audioSource": "Song", "musicName": "UI/Name", "songThumbImage": "UI/Thumb"}}]},
    {"name": "UI", "children": [
        {"name": "Name", "components": [{"type": "RichText", "fields": {"text": "old name"}}]},
        {"name": "Thumb", "components": [{"type": "Image"}]}]}]})";

class AudioControllerTest : public ::testing::Test {
protected:
    AudioControllerTest() : dir(testing::TempFolder("song"))
    {
        std::string error;
        song = *testing::WriteAudioFixture(dir, "song", testing::ToneAudio(44100, {440.0, 440.0}, 1.0),
                                           platform::AudioFileFormat::Wav, error);
        thumb = dir + "/thumb.png";
        testing::WritePng(thumb, 4, 4, [](int, int) { return testing::Rgba{0, 0, 255, 255}; });
    }
    // The world gets a plain pointer to the host, so the host has to be made first, and the
    // components can be looked up only after Load.
    void Start(const std::string& descriptor)
    {
        std::string error;
        auto launch =
            LaunchFile::Parse({{"themeType", "inApp"}, {"profileName", ""}, {"audioPath", descriptor}}, "l", error);
        host = std::make_unique<embed::EmbedHost>(std::move(launch));
        world = std::make_unique<testing::World>(testing::WithHost(host.get()));
        world->Load(kScene);
        source = world->Object("Song").GetComponent<engine::AudioSource>();
        WaitForDownloads();
    }
    // On the fixed clock a download is finished when first asked, so a bounded number of frames
    // is enough whatever the machine's load.
    void WaitForDownloads()
    {
        // Running out of frames is not reported here; the tests notice it by their own checks.
        // With an empty descriptor neither condition comes true, so all 600 frames run.
        for (int i = 0; i < 600 && !source->IsPlaying() && !log.Contains("Audio Error"); ++i) world->Frames(1);
    }
    [[nodiscard]] std::string Name() { return world->Object("UI/Name").GetComponent<engine::RichText>()->text; }
    [[nodiscard]] bool HasThumb() { return world->Object("UI/Thumb").GetComponent<engine::Image>()->sprite != nullptr; }

    std::string dir, song, thumb;
    testing::LogCapture log;
    // Members are destroyed in reverse order, so the world goes before the host it points to, and
    // both go before the log capture.
    std::unique_ptr<embed::EmbedHost> host;
    std::unique_ptr<testing::World> world;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioControllerTest, ADescriptorPlaysTheSongAndShowsItsNameAndThumbnail)
{
    Start(song + "?My Song?" + thumb + "?ignored fourth part");
    EXPECT_TRUE(source->IsPlaying());
    // An assertion that stops the test, because the next line dereferences the clip.
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->Frequency(), 44100);
    EXPECT_TRUE(log.Contains("Audio is not empty"));
    EXPECT_EQ(Name(), "My Song");
    EXPECT_TRUE(HasThumb());
    EXPECT_EQ(AudioController::Instance->mp3Path, song);
}

TEST_F(AudioControllerTest, AnEmptyThumbnailPartStillPlaysAndShowsTheName)
{
    // The closing question mark leaves a third part that is empty, and the thumbnail load is still
    // tried and logged with an empty path.
    Start(song + "?My Song?");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Name(), "My Song");
    EXPECT_TRUE(log.Contains("Couldn't load texture from "));
    EXPECT_FALSE(HasThumb());
}

TEST_F(AudioControllerTest, ASongThatDoesNotLoadKeepsThePreviousClip)
{
    Start(song + "?First?" + thumb);
    const engine::AudioClipPtr first = source->clip;
    // The loop below stops at the first "Audio Error", so earlier lines must not be left to
    // satisfy it.
    log.Clear();
    AudioController::Instance->GetAudioClip("File://" + song); // a path with a scheme gets another in front
    // WaitForDownloads would not do here: it stops as soon as the source is playing, and the first
    // song already is.
    for (int i = 0; i < 600 && !log.Contains("Audio Error"); ++i) world->Frames(1);
    EXPECT_TRUE(log.Contains("Audio Error"));
    EXPECT_EQ(source->clip, first);
}

TEST_F(AudioControllerTest, ANonAudioFileIsAnAudioError)
{
    const std::string garbage = dir + "/notes.mp3";
    testing::WriteGarbage(garbage, 4096);
    Start(garbage + "?Bad?" + thumb);
    const std::string why = testing::LineAfter(log, "Audio Error");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line has this prefix.
    EXPECT_EQ(why.rfind("Audio decode: ", 0), 0u) << why;
    EXPECT_NE(why.find(garbage), std::string::npos) << why;
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Name(), "Bad") << "the name is shown all the same";
}

TEST_F(AudioControllerTest, AnEmptyDescriptorChangesNothing)
{
    Start("");
    world->Frames(5);
    EXPECT_EQ(Name(), "old name");
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(log.Contains("Audio Error"));
}

} // namespace
} // namespace zorvane
