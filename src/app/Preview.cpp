/*
 * Plays the module live in a window: each pass of RunPreview's loop gathers the window's events,
 * hands them to the running module, steps it one frame, then draws and waits for the wall clock.
 * Calls from the module to its host come back through a handler that starts pickers, shows the
 * share screen or asks to quit. Going back to editing replaces the whole module, while the window,
 * speaker and loop carry on. The last song and photos are remembered outside the module so that
 * its replacement can be given them again.
 */
#include "app/Preview.hpp"

#include "app/HostAnswers.hpp"
#include "app/PreviewScreens.hpp"
#include "app/RenderCommand.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/render/RenderCamera.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "platform/audio/SdlAudioDevice.hpp"
#include "platform/log/Log.hpp"
#include "platform/window/Window.hpp"
#include "zorvane/beat/AudioProcessor.hpp"
#include "zorvane/export/SavingController.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/FadeImage.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <thread>

// POSIX leaves this declaration to the program; the file manager is started with the same
// environment as the preview.
extern char** environ;

namespace zorvane::app {
namespace {

using Clock = std::chrono::steady_clock;
using WindowEvent = platform::WindowEvent;

// Where the desktop allows it, the finished video's folder opens in the file manager.
void OpenFolder(const std::string& file)
{
    const std::string folder = std::filesystem::absolute(file).parent_path().string();
    const char* argv[] = {"xdg-open", folder.c_str(), nullptr};
    pid_t pid = 0;
    // The result is not looked at: where xdg-open cannot be started, the preview simply goes on.
    posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
}

// What the window's events since the last frame mean for the engine's next frame.
struct FrameInput {
    engine::InputFrame input;
    std::vector<std::string> typed;
    int backspaces = 0;
    std::vector<std::string> dropped;
    bool dropDone = false;
    bool quit = false;
    bool switchCuts = false;
};

// Turns one frame's events into one FrameInput. With a height of 1280, a pointer at window y 100
// becomes y 1180 for the module.
FrameInput Translate(const std::vector<WindowEvent>& events, int height)
{
    using Kind = WindowEvent::Kind;
    FrameInput out;
    auto touch = [&](engine::TouchPhase phase, const WindowEvent& e) {
        out.input.touches.push_back({0, phase, {e.x, static_cast<float>(height) - e.y}}); // the module's y points up
    };
    for (const WindowEvent& e : events) {
        switch (e.kind) {
        case Kind::Quit: out.quit = true; break;
        case Kind::PointerDown: touch(engine::TouchPhase::Began, e); break;
        case Kind::PointerMove: touch(engine::TouchPhase::Moved, e); break;
        case Kind::PointerUp: touch(engine::TouchPhase::Ended, e); break;
        case Kind::Wheel: out.input.scroll += e.wheel; break;
        case Kind::Back: out.input.heldKeys.insert(engine::Key::Escape); break;
        case Kind::Text: out.typed.push_back(e.text); break;
        case Kind::Backspace: ++out.backspaces; break;
        case Kind::DropFile: out.dropped.push_back(e.text); break;
        case Kind::DropComplete: out.dropDone = true; break;
        // Each F8 flips the flag, so two presses within one frame cancel out; other function keys
        // leave it as it is.
        case Kind::FunctionKey: out.switchCuts = out.switchCuts != (e.text == "F8"); break;
        }
    }
    return out;
}

// Dropped files reach the module as the host would hand them over: a song, or the photos of one drop.
std::vector<HostCall> DroppedCalls(std::vector<std::string>& pending, bool complete)
{
    // Photos wait for the end of their drop so that they go over together, while a song arriving
    // last ends the wait at once. With "a.jpg" pending and then "b.mp3", both are handed over.
    if (!complete && !pending.empty() && IsSongFile(pending.back())) complete = true; // SDL sends no completion
    if (!complete) return {};
    std::vector<HostCall> calls;
    std::vector<std::string> photos;
    for (const std::string& path : pending) {
        if (IsSongFile(path)) calls.push_back(HostAnswers::SongCall(path));
        else if (IsPhotoFile(path)) photos.push_back(path);
        else std::fprintf(stderr, "zorvane: %s is neither a song nor a photo; ignored\n", path.c_str());
    }
    // One call carries all the photos and comes after the songs' calls.
    if (!photos.empty()) calls.push_back(HostAnswers::PhotosCall(photos));
    // Emptied so the next drop starts afresh and ignored files are not reported again.
    pending.clear();
    return calls;
}

// F8 switches the slideshow between the fixed rhythm and photo changes on the beat; a playing
// slideshow starts over in the new rhythm.
void SwitchPhotoCuts(engine::Engine& engine)
{
    DataController* data = DataController::Instance;
    // There is nothing to switch while no DataController exists.
    if (!data) return;
    data->photoCuts.onBeats = !data->photoCuts.onBeats;
    std::printf("zorvane: photo changes %s\n", data->photoCuts.onBeats ? "on the beat" : "every 4 s");
    if (auto* slideshow = engine.FindObjectOfType<FadeImage>(); slideshow && slideshow->Enabled()) {
        slideshow->SetEnabled(false);
        slideshow->SetEnabled(true);
    }
}

} // namespace

// The listener keeps this object's address, so the object must stay in place while the engine
// runs; LiveModule is held on the heap beside its engine for that. Without an AudioProcessor no
// beats are recorded.
void BeatFrames::Attach(engine::Engine& engine)
{
    if (auto* detector = engine.FindObjectOfType<AudioProcessor>())
        detector->onBeat.AddListener([this] { m_frames.push_back(engine::Time::FrameCount()); });
}

// Beats at frames 12 and 40 give "beats at frames: 12 40"; with none, just the heading is left.
std::string BeatFrames::Text() const
{
    std::string text = "beats at frames:";
    for (const int64_t f : m_frames) text += " " + std::to_string(f);
    return text;
}

namespace {

// The module as the window runs it, started again when the person goes back to editing from
// the share screen, as a phone's host starts its editing screen anew.
struct LiveModule {
    std::unique_ptr<Headless> run;
    BeatFrames beats;
};

} // namespace

// Returns 0 after a normal end, 2 when the module does not start at first, and 1 when the window
// does not open or the module does not start again.
int RunPreview(const PreviewOptions& options)
{
    // A live program's log is read as it happens, even through a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    auto live = std::make_unique<LiveModule>();
    live->run = Headless::Start(options.run, error);
    if (!live->run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    const int width = live->run->ScreenWidth(), height = live->run->ScreenHeight();
    auto window = platform::Window::Open("Zorvane", width, height, error);
    if (!window) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 1;
    }
    platform::SdlAudioDevice speaker;
    // Cleared at the first failure to attach, so a restarted module does not try again and the
    // warning is printed once.
    bool sound = true;
    HostAnswers answers(options.hostStandardInput);
    PreviewScreens screens(width, height);
    bool quit = false;
    // What the host has handed over, so the editing screen started again has them too.
    std::optional<HostCall> song, photos;
    const auto attach = [&](LiveModule& module) {
        module.beats.Attach(module.run->Engine());
        if (sound && !engine::AudioMixer::Of(module.run->Engine()).AttachDevice(speaker)) {
            sound = false;
            std::fprintf(stderr, "zorvane: no audio device (%s); the preview plays silently\n",
                         speaker.Error().c_str());
        }
        // The handler leaves the work to the loop: picked files come back through answers.Take(),
        // and quit is tested before the next frame begins.
        module.run->onHandOff = [&](std::string_view method, std::string_view text) {
            if (method == "selectAudio") answers.PickSong();
            else if (method == "openImageActivity") answers.PickPhotos();
            else if (method == "openMainActivity") quit = true;
            else if (method == "openShareActivity") {
                std::printf("zorvane: video saved to %s\n", std::string(text).c_str());
                std::fflush(stdout);
                screens.ShowShared(std::string(text));
            }
        };
    };
    attach(*live);
    const auto hand = [&](const HostCall& call) {
        // The empty calls are built just to compare operation names. A later song or set of photos
        // replaces the remembered one, so a restart replays the latest of each.
        if (call.operation == HostAnswers::SongCall("").operation) song = call;
        else if (call.operation == HostAnswers::PhotosCall({}).operation) photos = call;
        live->run->Module().SendMessage(call.object, call.operation, call.text);
    };
    // The old module is detached from the speaker and destroyed before the new one starts. On
    // failure live is therefore empty, and the caller must return without using it.
    const auto backToEditing = [&]() -> bool {
        engine::AudioMixer::Of(live->run->Engine()).DetachDevice();
        live.reset();
        HeadlessOptions again = options.run;
        again.sessionPath.clear(); // the session was the first edit's
        auto next = std::make_unique<LiveModule>();
        next->run = Headless::Start(again, error);
        if (!next->run) {
            std::fprintf(stderr, "zorvane: the editing screen did not start again: %s\n", error.c_str());
            return false;
        }
        live = std::move(next);
        attach(*live);
        // Replayed after attach, so the new module already has its sound and host handler when the
        // song, then the photos, arrive.
        for (const std::optional<HostCall>& call : {song, photos})
            if (call) live->run->Module().SendMessage(call->object, call->operation, call->text);
        screens.Close();
        std::printf("zorvane: back to editing\n");
        return true;
    };

    engine::SceneRenderer renderer;
    platform::FrameBuffer frame(width, height);
    std::vector<std::string> dropped;
    const double frameSeconds = live->run->Engine().GetClock().NominalDelta();
    // At 1/30 s a frame, 10 seconds end the loop after 300 frames. The -1 is never reached, since
    // n counts up from 0, so the preview then runs until it is closed.
    const int64_t lastFrame = options.seconds > 0 ? std::llround(options.seconds / frameSeconds) : -1;
    int64_t late = 0, undrawnInARow = 0, framesRun = 0;
    const Clock::time_point start = Clock::now();
    // n runs on across restarts of the module, so the time limit and the frame schedule cover the
    // whole preview.
    for (int64_t n = 0; !quit && !live->run->QuitRequested() && n != lastFrame; ++n) {
        std::vector<WindowEvent> events = window->Poll();
        if (screens.TakesInput()) {
            // The share screen's own buttons; nothing reaches the editing screen under it.
            PreviewScreens::Action action = PreviewScreens::Action::None;
            // Everything but Quit is removed here, so Translate sees none of it. When several
            // pointer releases or Back events come in one frame, the last decides the action.
            std::erase_if(events, [&](const WindowEvent& e) {
                if (e.kind == WindowEvent::Kind::PointerUp) action = screens.ActionAt(e.x, e.y);
                if (e.kind == WindowEvent::Kind::Back) action = PreviewScreens::Action::BackToEditing;
                return e.kind != WindowEvent::Kind::Quit;
            });
            if (action == PreviewScreens::Action::ShowFolder) OpenFolder(std::string(screens.SharedPath()));
            if (action == PreviewScreens::Action::BackToEditing) {
                // The engine's own count goes away with it, so it is added to the total before the
                // module is replaced.
                framesRun += live->run->Engine().FrameCount();
                if (!backToEditing()) return 1;
            }
        }
        FrameInput in = Translate(events, height);
        if (in.quit) break;
        // Taken after the share screen's actions, because going back to editing replaces the
        // object this refers to.
        Headless& run = *live->run;
        for (std::string& text : in.typed) run.Module().Type(std::move(text));
        for (int i = 0; i < in.backspaces; ++i) run.Module().Backspace();
        // The files of one drop may come over several frames, so they collect here until
        // DroppedCalls hands them over.
        dropped.insert(dropped.end(), in.dropped.begin(), in.dropped.end());
        for (const HostCall& call : DroppedCalls(dropped, in.dropDone)) hand(call);
        if (in.switchCuts) SwitchPhotoCuts(run.Engine());
        for (const HostCall& call : answers.Take()) hand(call);
        // Typing, dropped files and picker answers are passed on before this call, so the frame
        // that runs now can already use them.
        run.RunFrame(std::move(in.input));
        if (SavingController::Instance && SavingController::Instance->saveStart) {
            // The progress is asked for by frame rate, the inverse of the frame time: 1/30 s gives
            // 30.
            const RecordingProgress progress = CurrentRecordingProgress(1.0 / frameSeconds);
            screens.ShowSaving(progress.done, progress.total, Recording());
        }

        // Each deadline is reckoned from the start, not from the frame before, so small delays do
        // not add up. At 1/30 s a frame, frame 29 is due one second after the start.
        const Clock::time_point due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>((n + 1) * frameSeconds));
        // Behind the wall clock: step on without drawing, but never stop drawing altogether.
        if (Clock::now() > due && undrawnInARow < 4) {
            ++late;
            ++undrawnInARow;
            continue;
        }
        undrawnInARow = 0;
        if (const engine::Camera* camera = engine::FindMainCamera(run.Engine()))
            renderer.Render(run.Engine(), *camera, frame);
        screens.DrawOver(frame);
        window->Present(frame);
        // For a frame drawn late this moment has passed, and the call returns at once.
        std::this_thread::sleep_until(due);
    }
    engine::AudioMixer& mixer = engine::AudioMixer::Of(live->run->Engine());
    // The mixer lets go of the speaker before the speaker stops. This has to be done by hand,
    // since speaker is declared after live and so is destroyed first.
    mixer.DetachDevice();
    speaker.Stop();
    std::fprintf(stderr, "zorvane: preview ran %lld frames, %lld drawn late or skipped, %lld audio frames missing\n",
                 static_cast<long long>(framesRun + live->run->Engine().FrameCount()), static_cast<long long>(late),
                 static_cast<long long>(mixer.MissingFrames()));
    if (options.printBeats) std::printf("%s\n", live->beats.Text().c_str());
    return 0;
}

// CLI11 binds each option to a field of m_options and fills it when the command line is parsed, so
// this object must still exist then.
PreviewCommand::PreviewCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.run.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("preview", "play the module live in a window, with sound");
    AddRunOptions(*m_command, m_options.run);
    m_command->add_flag("--host-stdin", m_options.hostStandardInput,
                        "answer song and photo pickers from JSON lines on standard input, not a file chooser");
    AddSecondsOption(*m_command, "--seconds", m_options.seconds, "stop after this many engine seconds (0: when closed)")
        ->capture_default_str();
    m_command->add_flag("--print-beats", m_options.printBeats, "at the end, print the frames of the beats heard");
}

} // namespace zorvane::app
