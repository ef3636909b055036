/*
 * Drives AudioProcessor inside a real engine, stepping frames by hand and checking its events,
 * counters and log lines. The first fixture builds the song object in code, feeds it generated
 * clips and counts spectrum and beat events. The second loads scenes from JSON to check the camera
 * operation and the binding of fields and events. Since the clock is fixed at 30 fps, frame counts
 * convert exactly to seconds of audio, and the tests can expect exact numbers.
 */
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zorvane::testing {
namespace {

using nlohmann::json;

// Twenty seconds of mono zeros, 960000 samples at 48000 Hz. The longest test that plays it runs
// 300 frames, or 10 seconds, so the clip does not end during a test.
engine::AudioClipPtr SilentClip(int rate)
{
    return std::make_shared<engine::AudioClip>(rate, 1, std::vector<float>(static_cast<size_t>(rate) * 20, 0.0f));
}

// A "Song" object with the detector and, optionally, an audio source, in a scene on the
// fixed 30 fps clock; the detector's events are counted.
class AudioProcessorInScene : public ::testing::Test {
protected:
    // The components and listeners are in place before Wake. The raw pointers stay valid after the
    // move, because moving the unique_ptr does not move the object it owns.
    void AddSong(bool withSource, engine::AudioClipPtr clip = nullptr)
    {
        auto song = std::make_unique<engine::GameObject>("Song");
        if (withSource) {
            source = &song->AddComponent<engine::AudioSource>();
            source->clip = std::move(clip);
        }
        detector = &song->AddComponent<AudioProcessor>();
        detector->onSpectrum.AddListener([this](std::span<const float> bands) {
            ++spectrumEvents;
            // The span is only a view, so its values are copied for checks made after the event.
            lastBands.assign(bands.begin(), bands.end());
        });
        detector->onBeat.AddListener([this] { ++beatEvents; });
        scene.AddRoot(std::move(song));
        world.engine.Wake(scene);
    }

    // The world has to be declared before the scene, whose initializer already uses its engine.
    World world;
    engine::Scene& scene = world.engine.CreateScene("BeatTest");
    engine::AudioSource* source = nullptr;
    AudioProcessor* detector = nullptr;
    int spectrumEvents = 0;
    int beatEvents = 0;
    std::vector<float> lastBands;
};

TEST_F(AudioProcessorInScene, WithoutAnAudioSourceLogsOnceAndStaysSilent)
{
    // Capturing starts before the song is added, so lines logged while waking count too. Ten
    // frames with a single line in total show that the message is not repeated.
    const LogCapture log;
    AddSong(false);
    world.Frames(10);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"AudioProcessor: no audio source on 'Song': no spectrum or beat events"}));
    EXPECT_EQ(spectrumEvents, 0);
    EXPECT_EQ(detector->now, 0);
}

// The rate is read once: a clip that arrives later plays on the tables built for 44100 Hz.
TEST_F(AudioProcessorInScene, WithoutAClipAtFirstRunKeepsTheDefaultRate)
{
    const LogCapture log;
    AddSong(true);
    // This one frame is the detector's first run, with a source but no clip yet. Assigning the
    // clip before it would make the detector read 48000 Hz.
    world.Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "AudioProcessor: no clip on the audio source of 'Song' at first run: keeping 44100 Hz"}));
    source->clip = SilentClip(48000);
    source->Play();
    world.Frames(3);
    EXPECT_EQ(spectrumEvents, 3);
    EXPECT_EQ(detector->samplingRate, 44100);
    // About 0.0232 s; a rate of 48000 would give about 0.0213 s.
    EXPECT_EQ(detector->framePeriod, 1024.0f / 44100.0f);
}

TEST_F(AudioProcessorInScene, RaisesNothingAndFreezesWhileTheSourceIsNotPlaying)
{
    AddSong(true, SilentClip(44100));
    world.Frames(10);
    EXPECT_EQ(spectrumEvents, 0);
    EXPECT_EQ(detector->now, 0);

    source->Play();
    world.Frames(5);
    EXPECT_EQ(spectrumEvents, 5);
    EXPECT_EQ(detector->now, 5);

    // The ten paused frames must leave no trace: both counters hold at 5, and two more frames
    // after UnPause make 7, not 17.
    source->Pause();
    world.Frames(10);
    EXPECT_EQ(spectrumEvents, 5);
    EXPECT_EQ(detector->now, 5);
    EXPECT_EQ(detector->sinceLast, 5);

    source->UnPause();
    world.Frames(2);
    EXPECT_EQ(spectrumEvents, 7);
    EXPECT_EQ(detector->now, 7);
}

TEST_F(AudioProcessorInScene, PlayingSilenceRaisesTwelveZerosEveryFrameAndNeverABeat)
{
    AddSong(true, SilentClip(48000));
    source->Play();
    world.Frames(300);
    EXPECT_EQ(detector->samplingRate, 48000);
    // 46.875 is 48000 / 1024 and exact in a float, so comparing for equality works; 44100 Hz would
    // give about 43.07.
    EXPECT_EQ(detector->getBandWidth(), 46.875f);
    EXPECT_EQ(spectrumEvents, 300);
    EXPECT_EQ(lastBands, std::vector<float>(12, 0.0f));
    EXPECT_EQ(beatEvents, 0);
    // The bands passed to the listeners are zero in silence, but spec is not: it holds -2.5 for
    // each of the 12.
    EXPECT_EQ(detector->spec, std::vector<float>(12, -2.5f));
}

// Once a second, a 64-sample burst at full scale; frame 30k of the 30 fps clock starts at
// exactly second k, so each click lands in one frame's spectrum. As with band pulses, the
// beats come from the third click on.
TEST_F(AudioProcessorInScene, ClicksOnceASecondBeatOnTheClickFrames)
{
    // The clip has clicks at seconds 0 to 30 and lasts 31 seconds, longer than the 900 frames (30
    // seconds) played, so its end cannot affect the result.
    std::vector<float> samples(44100 * 31, 0.0f);
    for (size_t second = 0; second < 31; ++second)
        for (size_t i = 0; i < 64; ++i) samples[second * 44100 + i] = i % 2 == 0 ? 1.0f : -1.0f;
    AddSong(true, std::make_shared<engine::AudioClip>(44100, 1, std::move(samples)));
    std::vector<int> beatFrames;
    detector->onBeat.AddListener([&] { beatFrames.push_back(static_cast<int>(world.engine.FrameCount())); });
    source->Play();
    world.Frames(900);

    // Stops the test here if there was no beat, since front() and back() need a non-empty vector.
    ASSERT_FALSE(beatFrames.empty());
    // The third click is at second 2, so frame 60. Frames 0 to 899 run, which makes the click at
    // second 29, frame 870, the last one; steps of exactly 30 rule out missed and extra beats
    // between them.
    EXPECT_EQ(beatFrames.front(), 60);
    for (size_t i = 1; i < beatFrames.size(); ++i) EXPECT_EQ(beatFrames[i] - beatFrames[i - 1], 30) << beatFrames[i];
    EXPECT_EQ(beatFrames.back(), 870);
}

// The song object carries a camera of its own; the main camera is elsewhere.
json CameraScene(bool songCamera, bool mainCamera)
{
    json songComponents = json::array({{{"type", "AudioProcessor"}}});
    if (songCamera) songComponents.push_back({{"type", "Camera"}, {"fields", {{"clearFlags", "Depth"}}}});
    json objects = json::array({{{"name", "Song"}, {"components", songComponents}},
                                {{"name", "Side Camera"}, {"components", json::array({{{"type", "Camera"}}})}}});
    if (mainCamera)
        objects.push_back({{"name", "Main Camera"},
                           {"components", json::array({{{"type", "Camera"}, {"fields", {{"isMain", true}}}}})}});
    return {{"name", "CameraTest"}, {"objects", objects}};
}

class AudioProcessorCamera : public ::testing::Test {
protected:
    // Only for objects that have a Camera, as the component pointer is dereferenced unchecked; a
    // missing object throws in World::Object.
    engine::Camera& CameraOf(const std::string& path) { return *world.Object(path).GetComponent<engine::Camera>(); }
    AudioProcessor& Detector() { return *world.Object("Song").GetComponent<AudioProcessor>(); }

    World world;
};

TEST_F(AudioProcessorCamera, ClearsItsOwnCameraAndPaintsTheMainOneARandomColour)
{
    world.Load(CameraScene(true, true).dump());
    // Seeding twice with the same value lets the test draw the three numbers first and have the
    // operation draw them again. The scene is loaded before that and no frame runs in between, so
    // nothing there shifts the sequence. Separate statements fix the order red, green, blue.
    engine::Random::Seed(7);
    const float red = engine::Random::Value();
    const float green = engine::Random::Value();
    const float blue = engine::Random::Value();
    engine::Random::Seed(7);

    Detector().changeCameraColor();

    EXPECT_EQ(CameraOf("Song").clearFlags, engine::CameraClear::SolidColor);
    EXPECT_EQ(CameraOf("Main Camera").backgroundColor, (engine::Color{red, green, blue, 1.0f}));
    EXPECT_EQ(CameraOf("Side Camera").backgroundColor, engine::Color::Black());
    EXPECT_EQ(CameraOf("Song").backgroundColor, engine::Color::Black());
}

TEST_F(AudioProcessorCamera, AMissingCameraIsReportedOnceAndStopsThere)
{
    struct Case {
        bool songCamera;
        bool mainCamera;
        std::string line;
    };
    const Case cases[] = {{false, true, "AudioProcessor: no camera on 'Song'"},
                          {true, false, "AudioProcessor: no main camera in the scene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new world for each case brings a new detector that has not reported anything; the
        // second call then shows that the message comes once.
        World fresh;
        fresh.Load(CameraScene(c.songCamera, c.mainCamera).dump());
        AudioProcessor& detector = *fresh.Object("Song").GetComponent<AudioProcessor>();
        const LogCapture log;
        detector.changeCameraColor();
        detector.changeCameraColor();
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        // With the song's own camera missing, the operation has to stop before it paints the main
        // one, which therefore stays black.
        if (c.mainCamera) {
            EXPECT_EQ(fresh.Object("Main Camera").GetComponent<engine::Camera>()->backgroundColor,
                      engine::Color::Black());
        }
    }
}

// Fields set in the scene reach the detector's first run, and both events bind operations.
TEST_F(AudioProcessorCamera, SceneSetsItsFieldsAndBindsItsOperationsToTheEvents)
{
    json scene = CameraScene(true, true);
    // Indexing with "fields" adds that key to the detector's component, which CameraScene writes
    // without one.
    json& fields = scene["objects"][0]["components"][0]["fields"];
    fields = {
        {"bufferSize", 2048},
        {"gThresh", 0.25},
        {"onBeat",
         json::array({{{"target", "Song"}, {"component", "AudioProcessor"}, {"operation", "changeCameraColor"}}})},
        {"onSpectrum",
         json::array({{{"target", "Song"}, {"component", "AudioProcessor"}, {"operation", "tapTempo"}}})}};
    LogCapture log;
    world.Load(scene.dump());
    world.Frames(1);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"AudioProcessor: no audio source on 'Song': no spectrum or beat events"});
    AudioProcessor& detector = Detector();
    EXPECT_EQ(detector.spectrum.size(), 2048u);
    // The expected value is 100 times gThresh: 0.25 gives 25.
    EXPECT_EQ(detector.alph, 25.0f);

    // Without an audio source the detector raises no events, so the test invokes both by hand to
    // reach the bound operations. The colour is random and unseeded here, so it is only compared
    // with black.
    detector.onBeat.Invoke();
    EXPECT_EQ(CameraOf("Song").clearFlags, engine::CameraClear::SolidColor);
    EXPECT_NE(CameraOf("Main Camera").backgroundColor, engine::Color::Black());
    log.Clear();
    detector.onSpectrum.Invoke(std::span<const float>(detector.averages));
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind from position 0 matches only at the start of the line, so this checks the prefix and
    // leaves the number open.
    EXPECT_EQ(log.lines[0].rfind("average = ", 0), 0u) << log.lines[0];
}

} // namespace
} // namespace zorvane::testing
