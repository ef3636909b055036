/*
 * Follows photos from the launch file, from a list of paths handed over by the host side, and from
 * an HTTP service to the image on screen. ImageController loads the sprites and keeps the list,
 * DataController keeps the paths, and enabling FadeImage starts the slideshow over that list.
 * Start must run before a test uses the fixture's pointers, and a test that calls it again drops
 * the old world first. Times are counted on the engine's clock from the moment the list is handed
 * over.
 */
#include "embed/EmbedHost.hpp"
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/FadeImage.hpp"
#include "zorvane/media/ImageController.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace zorvane {
namespace {

// FadeImage starts disabled, so when a test finds it enabled, handing over a list has done that.
constexpr const char* kScene = R"({"name": "EditScene", "objects": [
    {"name": "Data", "components": [{"type": "DataController"}]},
    {"name": "Images", "components": [{"type": "ImageController", "fields": {"imageStatus": "Photo"}}]},
    {"name": "Photo", "components": [{"type": "Image"}, {"type": "FadeImage", "enabled": false}]}]})";

// Photos are small PNGs of distinct colours; a sprite is known by the path it came from.
class PhotosTest : public ::testing::Test {
protected:
    PhotosTest() : m_dir(testing::TempFolder("photos"))
    {
        // Seven photos are more than the five the slideshow shows, so the tests can reach past its
        // end.
        for (int i = 0; i < 7; ++i) {
            paths.push_back(m_dir + "/p" + std::to_string(i) + ".png");
            testing::WritePng(paths.back(), 8 + i, 6, [i](int, int) {
                return testing::Rgba{uint8_t(30 * i), 0, 0, 255};
            });
        }
    }
    void Start(const std::string& launchPhoto)
    {
        std::string error;
        auto launch = LaunchFile::Parse({{"themeType", "inApp"}, {"profileName", ""}, {"downloadedImage", launchPhoto}},
                                        "l", error);
        host = std::make_unique<embed::EmbedHost>(std::move(launch));
        world = std::make_unique<testing::World>(testing::WithHost(host.get()));
        world->Load(kScene);
        // One frame lets the launch photo reach the screen before the tests look.
        world->Frames(1);
        images = ImageController::Instance;
        photo = world->Object("Photo").GetComponent<engine::Image>();
        slideshow = world->Object("Photo").GetComponent<FadeImage>();
    }
    // Puts a question mark between paths but not after the last. The tail is added as it is, so
    // Joined(2, "?") ends in an empty third part. The count may not exceed the seven paths.
    std::string Joined(int count, const std::string& tail = "") const
    {
        std::string list;
        for (int i = 0; i < count; ++i) list += (i ? "?" : "") + paths[i];
        return list + tail;
    }
    [[nodiscard]] std::string Shown() const { return photo->sprite ? photo->sprite->name : "none"; }

    std::vector<std::string> paths;
    testing::LogCapture log;
    // The world holds a plain pointer to this host, so the host is declared first and destroyed
    // last.
    std::unique_ptr<embed::EmbedHost> host;
    std::unique_ptr<testing::World> world;
    // These point into the current world and dangle once it is reset, until Start looks them up
    // again.
    ImageController* images = nullptr;
    engine::Image* photo = nullptr;
    FadeImage* slideshow = nullptr;

private:
    std::string m_dir;
};

TEST_F(PhotosTest, ShowsTheLaunchPhotoAtFirstRunOrLogsWhyNot)
{
    Start(paths[0]);
    EXPECT_EQ(Shown(), paths[0]);
    EXPECT_EQ(photo->sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    // Start replaces the host before the world, so the old world must go first or it would be left
    // pointing to a destroyed host.
    world.reset();
    Start("/nowhere/photo.jpg");
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(testing::LineAfter(log, "Couldn't load texture from /nowhere/photo.jpg"),
              "cannot open: No such file or directory");
    // A FIFO with no writer would block open() for ever.
    world.reset();
    const std::string fifo = testing::TempFolder("photo_fifo") + "/photo.jpg";
    // Without the FIFO the path would just be missing, and the case would test the wrong failure.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Start(fifo);
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(testing::LineAfter(log, "Couldn't load texture from " + fifo), "not a regular file");
}

TEST_F(PhotosTest, AListOfSeveralFillsTheSpritesInOrderAndStartsTheSlideshow)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(3));
    // No frame has run since the call, so the list is filled before GetImagesFromAndroid returns.
    ASSERT_EQ(images->allSprite.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(images->allSprite[i]->name, paths[i]);
    EXPECT_EQ(images->totalImage, 3);
    EXPECT_EQ(DataController::Instance->imagesArray.size(), 3u);
    EXPECT_TRUE(slideshow->Enabled());
    EXPECT_TRUE(log.Contains("Images 3"));
}

TEST_F(PhotosTest, AnEmptyLastPartStopsLoadingBeforeTheSlideshow)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(2, "?"));
    EXPECT_TRUE(log.Contains("Couldn't load texture from "));
    // The two photos before the empty part stay in the list; only the start of the slideshow is
    // given up.
    EXPECT_EQ(images->allSprite.size(), 2u);
    EXPECT_FALSE(slideshow->Enabled());
}

TEST_F(PhotosTest, ALongListDecodesOnlyWhatTheSlideshowShowsAndKeepsTheCount)
{
    Start(paths[0]);
    std::string list;
    // The paths repeat after seven, so the first five entries are still paths 0 to 4, which the
    // check below relies on.
    for (int i = 0; i < 1000; ++i) list += (i ? "?" : "") + paths[i % 7];
    images->GetImagesFromAndroid(list);
    ASSERT_EQ(images->allSprite.size(), 1000u);
    for (int i = 0; i < kSlideshowPhotos; ++i) EXPECT_EQ(images->allSprite[i]->name, paths[i]);
    // The list keeps one entry for each path so that its size is the full count, but 1000 - 5 =
    // 995 of them hold no sprite.
    EXPECT_EQ(std::count(images->allSprite.begin(), images->allSprite.end(), nullptr), 995);
    EXPECT_EQ(DataController::Instance->imagesArray.size(), 1000u);
    EXPECT_TRUE(slideshow->Enabled());
    EXPECT_TRUE(log.Contains("Images 1000"));

    // A photo past the fifth that cannot load still stops the list before the slideshow.
    slideshow->SetEnabled(false);
    // The slideshow had to be disabled first, because the long list left it running and the last
    // check would fail whatever this call did.
    images->GetImagesFromAndroid(Joined(6) + "?/nowhere/p.png");
    EXPECT_EQ(testing::LineAfter(log, "Couldn't load texture from /nowhere/p.png"),
              "cannot open: No such file or directory");
    EXPECT_EQ(images->allSprite.size(), 6u);
    EXPECT_FALSE(slideshow->Enabled());
}

TEST_F(PhotosTest, ASinglePhotoAfterAListKeepsTheList)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(3));
    slideshow->SetEnabled(false);
    // A path without a question mark is a single photo: it goes straight to the display and to
    // imagePath, and leaves the list of three alone. The slideshow is off so that it can't draw
    // over it.
    images->GetImagesFromAndroid(paths[5]);
    EXPECT_EQ(Shown(), paths[5]);
    EXPECT_EQ(images->allSprite.size(), 3u);
    EXPECT_EQ(DataController::Instance->imagesArray.size(), 3u);
    EXPECT_EQ(DataController::Instance->imagePath, paths[5]);
}

// What should be on screen at a time counted in seconds from the hand-over. Rows must be in rising
// order of time, as the world only runs forwards.
struct Moment {
    double at;
    int photo;   // index into the list
    float alpha; // -1: strictly between 0 and 1
};

TEST_F(PhotosTest, SlideshowShowsEachPhotoAtItsTimeAndStopsAtTheFifth)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(7)); // the sequence starts in this frame (t = 0)
    const double t0 = world->engine.TimeSinceStart();
    // Each photo holds for 4 s, fades out for 0.2 s and fades in for 0.2 s, so photo k is whole
    // from 4.4 * k. Photo 1 is therefore whole at 4.4 s, starts to fade at 8.4 s and gives way to
    // photo 2 at 8.6 s. Photo 4 is whole from 17.6 s; a further change would begin at 21.6 s, and
    // the row at 30 s shows that none comes.
    const Moment moments[] = {{3.9, 0, 1},  {4.1, 0, -1}, {4.2, 1, 0},  {4.3, 1, -1}, {4.4, 1, 1},
                              {8.5, 1, -1}, {8.6, 2, 0},  {17.8, 4, 1}, {21.6, 4, 1}, {30.0, 4, 1}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        world->RunUntil(t0 + m.at);
        EXPECT_EQ(Shown(), paths[m.photo]);
        if (m.alpha < 0) {
            EXPECT_GT(photo->color.a, 0.0f);
            EXPECT_LT(photo->color.a, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(photo->color.a, m.alpha);
        }
    }
    // Five photos have four changes between them.
    EXPECT_EQ(log.Count("onComplete Called"), 4);
}

TEST_F(PhotosTest, DisablingPausesAndEnablingStartsOverFromTheFirstPhoto)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(3));
    const double t0 = world->engine.TimeSinceStart();
    // At 6 s photo 1 is in the middle of its hold, which lasts from 4.4 s to 8.4 s.
    world->RunUntil(t0 + 6.0);
    ASSERT_EQ(Shown(), paths[1]);
    slideshow->SetEnabled(false);
    EXPECT_EQ(slideshow->totalImage, 0);
    // Had it kept running, photo 2 would have replaced this one at 8.6 s.
    world->RunUntil(t0 + 12.0);
    EXPECT_EQ(Shown(), paths[1]) << "paused";
    slideshow->SetEnabled(true);
    // Enabling puts the first photo back at once, before another frame runs.
    EXPECT_EQ(Shown(), paths[0]);
    world->RunUntil(t0 + 15.9);
    EXPECT_EQ(Shown(), paths[0]) << "a new four-second hold";
    // The new sequence began at 12 s, so its hold ends at 16 s and the photos swap at 16.2 s.
    world->RunUntil(t0 + 16.3);
    EXPECT_EQ(Shown(), paths[1]);
}

TEST_F(PhotosTest, AReplacedListShowsItsOwnEntryAtTheNextChange)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(2));
    const double t0 = world->engine.TimeSinceStart();
    world->RunUntil(t0 + 1.0);
    // The list is swapped behind the slideshow's back during the first hold. The change at 4.2 s
    // then takes entry 1 of the new list, which shows that sprites are looked up at each change
    // and not copied at the start.
    images->allSprite = {LoadPhotoSprite(paths[5]), LoadPhotoSprite(paths[6])};
    world->RunUntil(t0 + 4.3);
    EXPECT_EQ(Shown(), paths[6]);
}

TEST_F(PhotosTest, PhotoPickerPausesTheSlideshowAndAsksTheHost)
{
    Start(paths[0]);
    images->GetImagesFromAndroid(Joined(2));
    // Emptied so that the last line checked below can come only from this request.
    log.Clear();
    DataController::Instance->OpenImageActivity();
    EXPECT_FALSE(slideshow->Enabled());
    EXPECT_EQ(log.lines.back(), "host: openImageActivity theme");
}

} // namespace
} // namespace zorvane

namespace zorvane {
namespace {

TEST_F(PhotosTest, ARandomPhotoComesFromTheOutsideServiceOrTheDisplayKeepsItsOwn)
{
    const testing::Bytes jpeg = testing::EncodeJpeg(testing::GradientImage(720, 1280));
    // The service answers with a picture under one path only, made of the width and height that
    // are asked for.
    testing::LocalHttpServer service({{"/720/1280", {200, std::string(jpeg.begin(), jpeg.end())}}});
    testing::LocalHttpServer broken({{"/720/1280", {200, "not a picture"}}});
    ASSERT_TRUE(service.Listening() && broken.Listening());
    // The rows cover a good picture, a successful answer whose body is no image, and an address
    // under which the server has nothing to give.
    const struct {
        std::string address;
        bool shown;
    } rows[] = {{service.Url(""), true}, {broken.Url(""), false}, {service.Url("/elsewhere"), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        world.reset();
        Start(paths[0]);
        // Set after Start, because each Start makes a new ImageController.
        images->randomPhotoService = row.address;
        log.Clear();
        images->SetOneImageOnline();
        world->Frames(2);
        EXPECT_EQ(Shown(), paths[0]) << "it waits a tenth of a second first";
        // Long enough for the tenth of a second of waiting and for the request itself.
        world->RunUntil(world->engine.TimeSinceStart() + 0.2);
        EXPECT_EQ(log.Count("Why on earh is this never called?"), 1);
        if (row.shown) {
            ASSERT_NE(photo->sprite, nullptr);
            EXPECT_EQ(photo->sprite->rect, (engine::Rect{0, 0, 720, 1280}));
            // A downloaded photo has its pivot in the corner, unlike the launch photo, whose pivot
            // is the centre.
            EXPECT_EQ(photo->sprite->pivot, (engine::Vec2{0.0f, 0.0f}));
            EXPECT_FLOAT_EQ(photo->sprite->pixelsPerUnit, 100.0f);
        } else {
            EXPECT_EQ(Shown(), paths[0]);
            EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
                return line.rfind("ImageController: no random photo: ", 0) == 0;
            }));
        }
    }
    // Only the first row asks this server for this path: the second uses the other server and the
    // third a longer path. One hit also means that the picture was not fetched twice.
    EXPECT_EQ(service.Hits("/720/1280"), 1);
}

} // namespace
} // namespace zorvane
