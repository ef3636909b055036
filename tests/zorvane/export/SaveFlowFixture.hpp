/*
 * Runs the save flow and recorder in a small edit scene with generated photos and a generated
 * song, and records what comes out of them. The fixture hooks the host's hand-offs, the log and
 * the recorder's result events into plain lists, then tests step the engine until a save ends and
 * query those lists. Log lines carry the engine frame, so tests can compare when things happened.
 * The host and log hook exist before the world and are released after it, because the world uses
 * both while it starts and stops.
 */
#pragma once

#include "embed/EmbedHost.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/GalleryImage.hpp"
#include "platform/log/Log.hpp"
#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/World.hpp"
#include "zorvane/export/RecordingController.hpp"
#include "zorvane/export/SavingController.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/ImageController.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::testing {

// A small edit screen: the composition (photo, watermark, end splash) on camera canvases, the
// editing controls (a red strip, the dialog, the rendering screen) on an overlay canvas, and
// the save flow and recorder on a 180 x 320 video.
constexpr const char* kSaveScene = R"({"name": "EditScene", "objects": [
    {"name": "UICamera", "components": [{"type": "Camera", "fields": {"backgroundColor": "#000000FF"}}]},
    {"name": "Song", "components": [{"type": "AudioSource"},
        {"type": "AudioController", "fields": {"audioSource": "Song", "musicName": "Editing/SongName"}}]},
    {"name": "Images", "components": [{"type": "ImageController", "fields": {"imageStatus": "Photos/Photo"}}]},
    {"name": "Photos", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera"}}, {"type": "CanvasScaler"}],
     "children": [
        {"name": "Photo", "components": [{"type": "Image", "fields": {"size": [720, 1280]}}, {"type": "FadeImage", "enabled": false}]},
        {"name": "Mark", "position": [0, 500, 0], "components": [{"type": "Image", "fields": {"size": [720, 200], "color": "#0000FFFF"}}]}]},
    {"name": "Splash", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "sortingOrder": 5}}, {"type": "CanvasScaler"}],
     "children": [{"name": "EndSplash", "active": false, "components": [{"type": "Image", "fields": {"size": [720, 1280], "color": "#00FF00FF"}}]}]},
    {"name": "Editing", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9}}, {"type": "CanvasScaler"}],
     "children": [
        {"name": "Strip", "position": [0, -500, 0], "components": [{"type": "Image", "fields": {"size": [720, 200], "color": "#FF0000FF"}}]},
        {"name": "SongName", "components": [{"type": "RichText", "fields": {"text": "Song"}}]},
        {"name": "Dialog", "active": false},
        {"name": "Rendering", "active": false, "components": [{"type": "Image", "fields": {"size": [720, 1280], "color": "#FF0000FF"}}]}]},
    {"name": "Data", "components": [{"type": "DataController", "fields": {"themeUiCanvas": "Photos"}}]},
    {"name": "Recorder", "components": [{"type": "RecordingController", "fields": {
        "uiCamera": "UICamera", "fullScreenSplash": "Splash/EndSplash", "videoWidth": 180, "videoHeight": 320}}]},
    {"name": "Saving", "components": [{"type": "SavingController", "fields": {
        "renderingScreen": "Editing/Rendering", "waterMark": "Photos/Mark", "watermarkDialog": "Editing/Dialog"}}]}]})";

// Drives the save flow and notes, by engine frame, what the log and the host saw.
class SaveFlowTest : public ::testing::Test {
protected:
    // One log line with the engine frame it was written in, or -1 if no world was available at
    // that moment.
    struct Line {
        int64_t frame;
        std::string text;
    };

    SaveFlowTest() : folder(TempFolder("save-flow"))
    {
        std::string error;
        auto launch = LaunchFile::Parse(nlohmann::json::parse(R"({"themeType": "inApp", "profileName": ""})"),
                                        "test.json", error);
        // Created before the world, which receives only a bare pointer to it.
        host = std::make_unique<embed::EmbedHost>(std::move(launch));
        host->SetRecordingFolder(folder);
        // Keeps the text of share requests alone; other calls to the host are dropped.
        host->onHandOff = ([this](std::string_view, std::string_view method, std::string_view text) {
            if (method == "openShareActivity") handedOver.emplace_back(text);
        });
        // Installed before the world is built so that start-up lines are caught too. The world
        // pointer is still null then, hence the check. The text is copied because a string_view
        // needn't outlive the call.
        previousSink = platform::Log::SetSink([this](std::string_view line) {
            lines.push_back({world ? world->engine.FrameCount() : -1, std::string(line)});
        });
        world = std::make_unique<World>(WithHost(host.get()));
        // The scene contains the RecordingController that recorder() dereferences below, so the
        // listeners can only be added after loading.
        world->Load(kSaveScene);
        world->Frames(1);
        auto* song = world->Object("Song").GetComponent<engine::AudioSource>();
        // A generated tone stands for the song, so no audio file is needed, and it is already
        // playing when a test starts a save.
        song->clip = engine::AudioClip::FromPcm(ToneAudio(44100, {440.0, 440.0}, 40.0));
        song->Play();
        recorder().onSaved.AddListener([this](std::string path) { saved.push_back(std::move(path)); });
        recorder().onSaveFailed.AddListener([this](std::string reason) { failures.push_back(std::move(reason)); });
    }
    ~SaveFlowTest() override
    {
        // The world goes first, while the lists its listeners write to still exist; left to member
        // order, the three result lists would be destroyed before it. reset() clears the pointer
        // before deleting, so lines logged during shutdown get frame -1. Only then is the earlier
        // sink put back.
        world.reset();
        platform::Log::SetSink(std::move(previousSink));
    }

    // Photos of distinct colours as the slideshow's sprites, and as many entries in the record.
    void SetPhotos(int count)
    {
        auto& images = *ImageController::Instance;
        // Both lists are emptied first, so a second call replaces the photos instead of adding to
        // them.
        images.allSprite.clear();
        DataController::Instance->imagesArray.clear();
        for (int i = 0; i < count; ++i) {
            const std::string path = folder + "/photo" + std::to_string(i) + ".png";
            // Gives grays of 60, 100, 140, 180 and 220 for the first five photos. The sixth would
            // be 260, which the cast wraps to 4.
            const auto level = static_cast<uint8_t>(60 + 40 * i);
            ASSERT_TRUE(WritePng(path, 90, 160, [&](int, int) { return Rgba{level, level, level, 255}; }));
            images.allSprite.push_back(
                engine::Sprite::WholeTexture(engine::LoadGalleryTexture(path, 1080), {0.5f, 0.5f}, 100.0f));
            // Added in the same order as the sprites, so index i means the same photo in both
            // lists.
            DataController::Instance->imagesArray.push_back(path);
        }
    }
    // Steps until the save has ended (handed over or failed); false if it never does.
    bool RunUntilSaveEnds(size_t saves = 1)
    {
        // Counts successes and failures since the fixture was built, not since this call, so a
        // test waiting for its second save passes 2.
        return StepUntil([&] { return saved.size() + failures.size() >= saves; }, [&] { world->Frames(1); });
    }
    // Frame of the first line that matches exactly. A result of -1 means either that there is no
    // such line or that it was logged without a world.
    [[nodiscard]] int64_t FrameOf(const std::string& text) const
    {
        for (const Line& l : lines)
            if (l.text == text) return l.frame;
        return -1;
    }
    [[nodiscard]] int Count(const std::string& text) const
    {
        int n = 0;
        // The comparison adds 1 for an equal line and 0 otherwise.
        for (const Line& l : lines) n += l.text == text;
        return n;
    }
    [[nodiscard]] bool LineStartsWith(const std::string& prefix) const
    {
        for (const Line& l : lines)
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Lists videos and files whose name starts with a dot, which leaves out the PNG photos written
    // to the same folder. Directory order is unspecified, so tests shouldn't rely on the order of
    // the names.
    [[nodiscard]] std::vector<std::string> FilesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".mp4" || entry.path().filename().string().front() == '.')
                names.push_back(entry.path().filename().string());
        return names;
    }
    // Valid only while the scene is loaded, since it dereferences the controller's current
    // instance.
    static RecordingController& recorder() { return *RecordingController::Instance; }
    static SavingController& saving() { return *SavingController::Instance; }

    std::string folder;
    std::unique_ptr<embed::EmbedHost> host;
    platform::Log::Sink previousSink;
    std::vector<Line> lines;
    // Declared after the host and the log lines, which it needs while running; the destructor
    // still releases it explicitly.
    std::unique_ptr<World> world;
    std::vector<std::string> handedOver;
    std::vector<std::string> saved;
    std::vector<std::string> failures;
};

} // namespace zorvane::testing
