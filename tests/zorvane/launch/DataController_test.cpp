/*
 * Feeds launch data of many shapes to DataController and checks which values it takes over, how it
 * fills the profile badge and what it passes on to the host. Launch parses the JSON, wraps it in a
 * host and loads the scene, and the values are read during that load. The badge is filled in the
 * frames after it, so those tests step the world first. Scene values differ from launch values,
 * which shows whether a key was read or left alone.
 */
#include "zorvane/launch/DataController.hpp"

#include "embed/EmbedHost.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/export/EndSplash.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using engine::GameObject;

// The badge, the music panel and the theme canvas of the edit screen, with scene values
// in the bundle fields so the tests can see which ones the launch reading overwrote.
constexpr const char* kScene = R"({"name": "EditScene", "objects": [
    {"name": "Data", "components": [{"type": "DataController", "fields": {
        "bundle_url": "scene-url", "prefab_name": "scene-prefab", "bundle_ver": 9,
        "themeUiCanvas": "ThemeUI", "musicPanel": "MusicPanel", "proImage": "Badge/Mask/Picture",
        "proText": "Badge/Name", "border": "Badge/Border", "maskImage": "Badge/Mask"}}]},
    {"name": "ThemeUI", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]},
    {"name": "MusicPanel"},
    {"name": "Badge", "children": [
        {"name": "Border"},
        {"name": "Mask", "components": [{"type": "Image"}], "children": [
            {"name": "Picture", "components": [{"type": "Image"}]},
            {"name": "Initial", "components": [{"type": "RichText"}]}]},
        {"name": "Name", "components": [{"type": "RichText"}]}]}]})";

class DataControllerTest : public ::testing::Test {
protected:
    // Can be called several times in one test. Each call builds a new world, so a pointer taken
    // from an earlier one, data included, no longer holds.
    void Launch(const std::string& launchJson, const char* scene = kScene)
    {
        std::string error;
        auto launch = LaunchFile::Parse(nlohmann::json::parse(launchJson), "test.json", error);
        ASSERT_TRUE(launch) << error;
        // The old world was given a pointer to the host, so it is destroyed before that host is
        // replaced.
        world.reset();
        host = std::make_unique<embed::EmbedHost>(std::move(launch));
        world = std::make_unique<testing::World>(testing::WithHost(host.get()));
        world->Load(scene);
        data = world->Object("Data").GetComponent<DataController>();
    }

    testing::LogCapture log;
    // Declared before world, and members are destroyed in reverse order, so the host outlives the
    // world that uses it.
    std::unique_ptr<embed::EmbedHost> host;
    std::unique_ptr<testing::World> world;
    DataController* data = nullptr;
};

// With the type "inApp" the bundle keys are skipped even when present, and the scene's url, prefab
// and version 9 stay. The photo, the song and the screen size are read all the same.
TEST_F(DataControllerTest, InAppThemeReadsOnlyTheThemeNameOfTheThemeKeys)
{
    Launch(R"({"themeType": "inApp", "transitionThemeName": "Lovely Rain", "profileName": "",
               "bundleUrl": "launch-url", "bundleVer": 4, "downloadedImage": "/p/a.jpg",
               "audioPath": "/m/s.mp3?Song?/m/t.jpg", "height": 1280, "width": 720})");
    EXPECT_EQ(DataController::Instance, data);
    EXPECT_EQ(data->themeName, "Lovely Rain");
    EXPECT_EQ(data->bundle_url, "scene-url");
    EXPECT_EQ(data->prefab_name, "scene-prefab");
    EXPECT_EQ(data->bundle_ver, 9);
    EXPECT_EQ(data->imagePath, "/p/a.jpg");
    EXPECT_EQ(data->audioPath, "/m/s.mp3?Song?/m/t.jpg");
    EXPECT_FALSE(data->profileImage.has_value()) << "an absent text key gives no value";
    EXPECT_EQ(data->height, 1280);
    EXPECT_EQ(data->width, 720);
    EXPECT_EQ(log.Count("BUNDLE scene-url\nscene-prefab  9"), 0);
}

TEST_F(DataControllerTest, AnyOtherThemeTypeReadsTheBundleKeysEvenInAnotherLetterCase)
{
    Launch(R"({"themeType": "InApp", "transitionThemeName": "Love", "profileName": "",
               "bundleUrl": "https://cdn.example/themes", "prefabName": "Roses"})");
    EXPECT_EQ(data->bundle_url, "https://cdn.example/themes");
    EXPECT_EQ(data->prefab_name, "Roses");
    EXPECT_EQ(data->bundle_ver, 0) << "an absent integer key gives 0";
    EXPECT_FALSE(data->themeName.has_value());
    EXPECT_TRUE(log.Contains("BUNDLE https://cdn.example/themes\nRoses  0"));
}

// The number after the colon is optional and becomes 0 when left out. Without the key the value
// equals a default PhotoCuts.
TEST_F(DataControllerTest, PhotoCutsKeyChoosesTheSlideshowRhythmAndItsAbsenceTheFixedOne)
{
    Launch(R"({"themeType": "inApp", "profileName": "", "photoCuts": "beats:6"})");
    EXPECT_EQ(data->photoCuts, (PhotoCuts{true, 6}));
    Launch(R"({"themeType": "inApp", "profileName": "", "photoCuts": "beats"})");
    EXPECT_EQ(data->photoCuts, (PhotoCuts{true, 0}));
    Launch(R"({"themeType": "inApp", "profileName": ""})");
    EXPECT_EQ(data->photoCuts, PhotoCuts{});
}

TEST_F(DataControllerTest, VideoLengthFollowsThePhotoCount)
{
    Launch(R"({"themeType": "inApp", "profileName": ""})");
    // From two to five photos the length is 4 seconds for each photo plus 8, so 2 give 16 and 5
    // give 28. The other counts fall back to 25 and log that no length was decided.
    const int expected[] = {25, 25, 16, 20, 24, 28, 25, 25};
    for (int count = 0; count < 8; ++count) {
        SCOPED_TRACE(count);
        // Cleared on each turn so that the check for the log line speaks of this count alone.
        log.Clear();
        data->imagesArray.assign(count, "/p/x.jpg");
        data->GetVideoSeconds();
        EXPECT_EQ(data->imageSize, count);
        EXPECT_EQ(data->videoSeconds, expected[count]);
        EXPECT_EQ(log.Contains("Image Size not Decided."), count < 2 || count > 5);
    }
}

// Neither a missing song controller nor a picture that cannot be loaded may stop the badge: the
// name still appears and the picture simply has no sprite.
TEST_F(DataControllerTest, FirstRunWithoutSongControllerStillFillsTheBadge)
{
    Launch(R"({"themeType": "inApp", "profileName": "Asha", "profileImage": "/missing/me.png"})");
    world->Frames(2);
    EXPECT_TRUE(log.Contains("ttttNewstart dATA audio null "));
    EXPECT_TRUE(log.Contains("Couldn't load texture from /missing/me.png"));
    EXPECT_TRUE(world->Object("Badge/Border").ActiveSelf());
    EXPECT_TRUE(world->Object("Badge/Mask").ActiveSelf());
    const auto* name = world->Object("Badge/Name").GetComponent<engine::RichText>();
    EXPECT_TRUE(name->Enabled());
    EXPECT_EQ(name->text, "Asha");
    EXPECT_EQ(world->Object("Badge/Mask/Picture").GetComponent<engine::Image>()->sprite, nullptr);
}

TEST_F(DataControllerTest, TheBadgeShowsWhatWasGivenAndNeverAnEmptyFrame)
{
    const std::string picture = testing::TempFolder("badge") + "/me.png";
    ASSERT_TRUE(testing::WritePng(picture, 40, 40, [](int, int) { return testing::Rgba{20, 200, 90, 255}; }));
    // The rows pair a name with a picture path. A picture that fails to load counts as none, so
    // without a name the badge stays hidden, and with one the initial takes its place. "asha"
    // gives a capital "A", and the Hindi name gives its whole first letter, which is three bytes
    // in UTF-8, so the initial cannot be cut by bytes.
    const struct {
        const char* name;
        std::string picture;
        bool shown, nameShown, pictureShown;
        const char* initial;
    } rows[] = {
        {"", "", false, false, false, ""},
        {"", "/missing/me.png", false, false, false, ""}, // nothing left to show once it fails
        {"", picture, true, false, true, ""},             // a picture without a name is not dropped
        {"asha", "", true, true, false, "A"},             // the initial on the theme's colour
        {"ऋतु", "/missing/me.png", true, true, false, "ऋ"},
        {"Asha", picture, true, true, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " / " + row.picture);
        nlohmann::json launch = {{"themeType", "inApp"}, {"transitionThemeName", "Jesus"}, {"profileName", row.name}};
        // An empty path leaves the key out altogether, which tests an absent picture and not an
        // empty text.
        if (!row.picture.empty()) launch["profileImage"] = row.picture;
        Launch(launch.dump());
        world->Frames(2);
        EXPECT_EQ(world->Object("Badge/Border").ActiveSelf(), row.shown);
        EXPECT_EQ(world->Object("Badge/Mask").ActiveSelf(), row.shown);
        EXPECT_EQ(world->Object("Badge/Name").GetComponent<engine::RichText>()->Enabled(), row.nameShown);
        // A hidden badge has no picture, initial or colour worth comparing.
        if (!row.shown) continue;
        const auto* shownPicture = world->Object("Badge/Mask/Picture").GetComponent<engine::Image>();
        // Either a disabled image or a missing sprite counts as no picture, so the row does not
        // depend on which of the two the badge uses.
        EXPECT_EQ(shownPicture->Enabled() && shownPicture->sprite != nullptr, row.pictureShown);
        EXPECT_EQ(world->Object("Badge/Mask/Initial").GetComponent<engine::RichText>()->text, row.initial);
        // The expected colour comes from the same lookup that names the theme's splash colours, so
        // a change of palette does not break this test.
        SplashColours jesus;
        ASSERT_TRUE(ThemeSplashColours("Jesus", jesus));
        EXPECT_EQ(world->Object("Badge/Mask").GetComponent<engine::Image>()->color, jesus.bottom);
    }
}

// The longer side is brought to 1080 and the other follows in proportion: 810 * 1080 / 1620 = 540.
// The sprite's rect must cover the reduced texture, not the original size.
TEST_F(DataControllerTest, ProfilePictureBecomesACentredSpriteCappedAt1080)
{
    const std::string path = testing::TempFolder("profile") + "/me.png";
    ASSERT_TRUE(testing::WritePng(path, 1620, 810, [](int x, int) {
        // x runs to 1619, so the remainder keeps the value within a byte.
        return testing::Rgba{uint8_t(x % 256), 0, 0, 255};
    }));
    Launch(R"({"themeType": "inApp", "profileName": "Asha", "profileImage": ")" + path + R"("})");
    world->Frames(1);
    const auto& sprite = world->Object("Badge/Mask/Picture").GetComponent<engine::Image>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture->width, 1080);
    EXPECT_EQ(sprite->texture->height, 540);
    EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 1080, 540}));
    EXPECT_EQ(sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
}

// No photos are set, so the picker is offered the fallback length of 25 seconds. Opening it also
// closes the panel, and the toggle afterwards opens it again.
TEST_F(DataControllerTest, SongPickerGetsTheVideoLengthAndThePanelCloses)
{
    Launch(R"({"themeType": "inApp", "profileName": ""})");
    world->Frames(1);
    log.Clear();
    data->OpenMusicActivity();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RingdroidSelectActivity class not null", "host: selectAudio 25"}));
    EXPECT_FALSE(world->Object("MusicPanel").ActiveSelf());
    data->OpenCloseMusicPanel();
    EXPECT_TRUE(world->Object("MusicPanel").ActiveSelf());
    log.Clear();
    data->OpenShareActivity("/out/ZR_1.mp4");
    EXPECT_EQ(log.lines.back(), "host: openShareActivity /out/ZR_1.mp4");
}

TEST_F(DataControllerTest, HeightMatchingSwitchesTheThemeCanvasScaler)
{
    Launch(R"({"themeType": "inApp", "profileName": ""})");
    auto* scaler = world->Object("ThemeUI").GetComponent<engine::CanvasScaler>();
    // Set to another mode first, so that the switch can be seen.
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    data->changeMatchtoHeight();
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.0f);
}

// Two controllers in one scene both read the launch data, so the second has the theme name as
// well, but Instance stays with the one listed first.
TEST_F(DataControllerTest, ASecondControllerReadsTooButTheFirstKeepsTheInstance)
{
    Launch(R"({"themeType": "inApp", "transitionThemeName": "Eid", "profileName": ""})",
           R"({"name": "EditScene", "objects": [
               {"name": "Data", "components": [{"type": "DataController"}]},
               {"name": "Data2", "components": [{"type": "DataController"}]}]})");
    const auto* second = world->Object("Data2").GetComponent<DataController>();
    EXPECT_EQ(DataController::Instance, data);
    EXPECT_EQ(second->themeName, "Eid");
}

TEST_F(DataControllerTest, NoExtrasLeavesTheSceneValues)
{
    // Built by hand because Launch always supplies a launch file. The world again goes before its
    // host. Without extras the controller logs the fact and keeps the scene's values.
    world.reset();
    host = std::make_unique<embed::EmbedHost>(std::nullopt);
    world = std::make_unique<testing::World>(testing::WithHost(host.get()));
    world->Load(kScene);
    data = world->Object("Data").GetComponent<DataController>();
    EXPECT_EQ(data->bundle_url, "scene-url");
    EXPECT_TRUE(log.Contains("DataController: the launch intent carries no extras"));
}

} // namespace
} // namespace zorvane
