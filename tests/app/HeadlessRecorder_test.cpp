/*
 * Records a small scene through HeadlessRecorder and reads the finished file back to check its
 * format, its pictures and the timing of its sound. The fixture holds a world with a coloured fill
 * and a song source; Record drives the recorder and the world in turn, one frame each, until the
 * recorder says it is done. The tests change the fill or start the song and then judge the file
 * alone, by probing and decoding it.
 */
#include "app/HeadlessRecorder.hpp"

#include "engine/audio/AudioSource.hpp"
#include "platform/audio/AudioDecoder.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/VideoProbe.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

namespace zorvane::app {
namespace {

// A full-screen image whose colour the test sets, a camera, and the song's source.
constexpr const char* kScene = R"({"name": "S", "objects": [
    {"name": "Camera", "components": [{"type": "Camera", "fields": {"isMain": true, "backgroundColor": "#000000FF"}}]},
    {"name": "Song", "components": [{"type": "AudioSource"}, {"type": "AudioController", "fields": {"audioSource": "Song"}}]},
    {"name": "UI", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [720, 1280]}}],
     "children": [{"name": "Fill", "components": [{"type": "Image", "fields": {"size": [720, 1280], "color": "#FF0000FF"}}]}]}]})";

class HeadlessRecorderTest : public ::testing::Test {
protected:
    HeadlessRecorderTest() : folder(testing::TempFolder("recorder"))
    {
        world.Load(kScene);
        // One frame runs before any recording, so a recorder does not start on a scene that has
        // yet to run.
        world.Frames(1);
    }
    // Records `frames` frames; the fill turns blue at frame `blueFrom` of the recording.
    std::string Record(int frames, int blueFrom)
    {
        std::string error;
        auto recorder = HeadlessRecorder::Start(world.engine, folder, frames, error);
        EXPECT_NE(recorder, nullptr) << error;
        if (!recorder) return {};
        // AfterFrame ends the loop by returning true, so the recorder and not this loop decides
        // when enough frames are in. The colour is set before the world moves on; with blueFrom
        // 15, output frame 14 is still red and frame 15 is the first blue one. A blueFrom beyond
        // the length leaves the fill red.
        for (int f = 0; !recorder->AfterFrame(); ++f) {
            if (f == blueFrom) world.Object("UI/Fill").GetComponent<engine::Image>()->color = {0, 0, 1, 1};
            world.Frames(1);
        }
        // The result is waited for before it is read, since the file may still be being finished
        // when the last frame has been handed over.
        recorder->Result().Wait();
        EXPECT_TRUE(recorder->Result().Succeeded()) << recorder->Result().Error();
        return recorder->Result().Path();
    }
    testing::World world;
    std::string folder;
};

TEST_F(HeadlessRecorderTest, WritesAPhonePlayableFileOfTheRenderedFrames)
{
    const std::string path = Record(30, 15);
    std::string error;
    const auto info = testing::ProbeVideoFile(path, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->videoCodec, "h264");
    EXPECT_EQ(info->pixelFormat, "yuv420p");
    EXPECT_EQ(info->width, 720);
    EXPECT_EQ(info->height, 1280);
    EXPECT_NEAR(info->frameRate, 30.0, 1e-6);
    EXPECT_NEAR(info->videoSeconds, 1.0, 1.0 / 30 + 1e-6);
    EXPECT_EQ(info->audioCodec, "aac");
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 2);
    EXPECT_TRUE(info->indexBeforeData);
    const auto frames = testing::DecodeVideoFrames(path, 30.0);
    ASSERT_EQ(frames.size(), 30u);
    const auto centre = [](const platform::RgbaImage& image) {
        // Four bytes a pixel, row by row: at 720x1280 the centre is pixel 640 * 720 + 360 =
        // 461160, so its red byte is at 1844640.
        const uint8_t* p = &image.pixels[(static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The frames on both sides of the change are checked, so a shift by one frame shows. The limit
    // is 200 and not 255 because the video coding is lossy.
    for (int f : {0, 14}) EXPECT_GT(centre(frames[f].image)[0], 200) << "frame " << f << " is red";
    for (int f : {15, 29}) EXPECT_GT(centre(frames[f].image)[2], 200) << "frame " << f << " is blue";
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().string(), path) << "only the finished file is left";
}

TEST_F(HeadlessRecorderTest, RecordsTheSongWhereItPlays)
{
    // Clicks every half second from 0.25 s, played from the recording's first frame.
    auto* song = world.Object("Song").GetComponent<engine::AudioSource>();
    auto clicks = testing::ClickAudio(44100, 2, 3.0, 0.5, 0.25);
    song->clip = engine::AudioClip::FromPcm(clicks);
    song->Play();
    const std::string path = Record(60, 1000);
    const auto decoded = platform::DecodeAudioFile(path);
    ASSERT_TRUE(decoded.audio) << decoded.error;
    const auto& samples = decoded.audio->samples;
    // The first loud sample after each expected click time, in seconds.
    std::vector<double> onsets;
    // The samples are interleaved stereo, so stepping by 2 reads the left channel and i / 2 is the
    // time in sample frames. A click stays loud for more than one sample; the 0.2 s gap counts it
    // once and is still well under the 0.5 s between clicks.
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
        if (std::fabs(samples[i]) > 0.3f && (onsets.empty() || i / 2.0 / 44100 - onsets.back() > 0.2))
            onsets.push_back(i / 2.0 / 44100);
    ASSERT_GE(onsets.size(), 3u);
    // The song was started before the recording's first frame, so it is heard from frame 1.
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(onsets[k], 0.25 + 0.5 * k + 1.0 / 30, 0.01) << k;
}

TEST_F(HeadlessRecorderTest, AFolderThatCannotBeWrittenIsAClearError)
{
    std::string error;
    EXPECT_EQ(HeadlessRecorder::Start(world.engine, folder + "/missing", 10, error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace zorvane::app
