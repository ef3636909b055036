/*
 * Steps the module through its launch and session files until a finished video reaches the share
 * screen, then turns the result into an exit code. RunRender checks the input, opens the log and
 * starts the run; RecordUntilShared then drives the frames, matches hand-offs against files the
 * recorder reports as saved, and names the reason when no video comes. The module's state is read
 * through its controllers' Instance pointers, which are tested for null before use. The video's
 * path goes to standard output and this code's messages to standard error, so a script can capture
 * the path.
 */
#include "app/RenderCommand.hpp"

#include "app/ModuleLog.hpp"
#include "app/ProgressBar.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/export/RecordingController.hpp"
#include "zorvane/export/SavingController.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/media/ImageController.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace zorvane::app {
namespace {

// Engine seconds a session may take after its last entry to start a save.
constexpr double kSaveGraceSeconds = 3.0;
// The save waits a second before it records, and the video ends with a two-second splash.
constexpr double kStartDelaySeconds = 1.0;
// The start delay and the splash together: 1 + 2 seconds.
constexpr double kSaveOverheadSeconds = 3.0;
// Engine seconds a recording may run past its length, and the wall time its file may take to
// finish, before the run is given up.
constexpr double kRecordGraceSeconds = 10.0;
constexpr std::chrono::seconds kFinishTimeout{120};

} // namespace

// Gives null if any link from the controller to its image is missing. The pointer is borrowed and
// serves to compare which sprite is shown.
const engine::Sprite* PhotoShown()
{
    const ImageController* images = ImageController::Instance;
    const engine::GameObject* status = images ? images->imageStatus.Get() : nullptr;
    const auto* image = status ? status->GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite.get() : nullptr;
}

bool Recording()
{
    return RecordingController::Instance && RecordingController::Instance->IsRecording();
}

RecordingProgress CurrentRecordingProgress(double fps)
{
    RecordingProgress progress;
    const DataController* data = DataController::Instance;
    // The two extra seconds are the end splash: a 10-second video at 30 fps totals 360 frames.
    // Without a DataController the total stays 0, and ProgressBar::Show then draws nothing.
    if (data) progress.total = static_cast<int64_t>((data->videoSeconds + 2.0) * fps);
    if (const RecordingController* recorder = RecordingController::Instance; recorder && recorder->cameraInput)
        progress.done = recorder->cameraInput->CommittedFrames();
    return progress;
}

namespace {

bool SongLoaded()
{
    const AudioController* song = AudioController::Instance;
    return song && song->audioSource && song->audioSource->clip;
}

// A regular file, not a link or anything else put in its place.
bool WrittenVideo(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

RecordOutcome RecordUntilShared(Headless& run, bool progressBar, const engine::Sprite* scenePhoto,
                                const std::function<bool()>& keepGoing)
{
    engine::Engine& engine = run.Engine();
    std::optional<std::string> shared;
    std::string failure;
    // Only a file the recorder finished in this run counts: the share screen may be handed any
    // path by a session.
    std::vector<std::string> handedOver, written;
    // This handler refers to locals of this function, so it is cleared on both ways out, including
    // the early return.
    run.onHandOff = [&handedOver](std::string_view method, std::string_view text) {
        if (method == "openShareActivity") handedOver.emplace_back(text);
    };
    if (RecordingController* recorder = RecordingController::Instance) {
        recorder->onSaveFailed.AddListener(
            [&failure](std::string reason) { failure = "the recording failed: " + reason; });
        recorder->onSaved.AddListener([&written](std::string path) { written.push_back(std::move(path)); });
    }
    // The hand-off and the recorder's saved event may come in either order, so both lists are kept
    // and matched after each frame. The first handed-over path that was also saved, and is on disk
    // as a regular file, wins.
    const auto ownVideo = [&handedOver, &written]() -> std::optional<std::string> {
        for (const std::string& path : handedOver)
            if (std::find(written.begin(), written.end(), path) != written.end() && WrittenVideo(path)) return path;
        return std::nullopt;
    };
    // With no entries the grace period counts from 0, so a save must start within the first three
    // engine seconds.
    const double lastEntry = run.Session().Entries().empty() ? 0.0 : run.Session().Entries().back().at;
    const double fps = 1.0 / engine.GetClock().NominalDelta();
    std::optional<double> saveStartedAt;
    std::optional<std::chrono::steady_clock::time_point> finishingSince;
    ProgressBar progress(progressBar);
    while (!shared && failure.empty()) {
        run.RunFrame();
        shared = ownVideo();
        const double now = engine.TimeSinceStart();
        const bool saving = SavingController::Instance && SavingController::Instance->saveStart;
        // Set once and kept, so that `saving` turning false later can be told from a save that
        // never began.
        if (saving && !saveStartedAt) saveStartedAt = now;
        if (saveStartedAt) {
            const RecordingProgress p = CurrentRecordingProgress(fps);
            progress.Show(p.done, p.total, fps);
        }
        // Tested before keepGoing and the time limits, so a video completed in this very frame is
        // neither abandoned nor reported as late.
        if (shared || !failure.empty()) break;
        if (keepGoing && !keepGoing()) {
            progress.End();
            run.onHandOff = nullptr;
            RecordOutcome abandoned;
            abandoned.exitCode = kExitNoVideo;
            abandoned.abandoned = true;
            return abandoned;
        }
        // The recorder is also idle during the delay at the start of a save, so idleness counts as
        // finishing only after that second. `saving` guarantees that saveStartedAt has a value
        // here.
        if (saving && !Recording() && *saveStartedAt + kStartDelaySeconds < now) {
            // The writer finishes the file on its own threads, in wall-clock time: wait for it
            // without spinning through engine time.
            if (!finishingSince) finishingSince = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The first match gives the reason, so the order matters: a foreign path is named before
        // the general "never started a save", which would be true as well. The recording's limit
        // is in engine time: a save begun at 5 s for a 20 s video is given up after 5 + 20 + 3 +
        // 10 = 38 s. Once finishing has begun, that limit no longer applies and the wall-clock
        // timeout takes over.
        if (run.QuitRequested()) failure = "the module quit before a video was saved";
        else if (saveStartedAt && !saving)
            failure = "the save ended without handing a video to the share screen (see the log)";
        else if (!handedOver.empty() && !saveStartedAt && now > lastEntry + kSaveGraceSeconds)
            failure = "the share screen was handed " + handedOver.front() +
                      ", which is not a video this run recorded; no video was made";
        else if (!saveStartedAt && now > lastEntry + kSaveGraceSeconds)
            failure = "the session never started a save: it needs a tap on the save control and on a watermark choice";
        else if (saveStartedAt && !finishingSince && DataController::Instance &&
                 now > *saveStartedAt + DataController::Instance->videoSeconds + kSaveOverheadSeconds +
                           kRecordGraceSeconds)
            failure = "the recording did not stop after the video length";
        else if (finishingSince && std::chrono::steady_clock::now() - *finishingSince > kFinishTimeout)
            failure = "the video file was not finished within two minutes";
    }
    // Ended here rather than left to the destructor, which would run after the failure message and
    // leave it on the bar's line.
    progress.End();
    run.onHandOff = nullptr;

    RecordOutcome outcome;
    if (!shared) {
        std::fprintf(stderr, "zorvane: %s\n", failure.c_str());
        outcome.exitCode = kExitNoVideo;
        return outcome;
    }
    outcome.path = *shared;
    // The same sprite as before the first frame means no photo took its place; two nulls count as
    // none too.
    const bool noPhoto = PhotoShown() == scenePhoto;
    if (!SongLoaded() || noPhoto) {
        outcome.incomplete = !SongLoaded() && noPhoto
                                 ? "the song never loaded and no photo loaded: it is silent and blank"
                             : !SongLoaded() ? "the song never loaded: it is silent"
                                             : "no photo loaded: it shows no photo";
        outcome.exitCode = kExitIncomplete;
    }
    return outcome;
}

int RunRender(const RenderOptions& options)
{
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder come back as false instead of
    // throwing.
    if (!std::filesystem::is_directory(options.outputFolder, ec)) {
        std::fprintf(stderr, "zorvane: -o %s is not a folder\n", options.outputFolder.c_str());
        return kExitUsage;
    }
    // A bad launch or session file is refused before the log file is made.
    std::string error;
    // Read here just to check them: the results are dropped, and Headless::Start gets the paths
    // again through the options. An empty session path is allowed and skips its check.
    if (!LaunchFile::Read(options.run.launchPath, error) ||
        (!options.run.sessionPath.empty() && !ReadSession(options.run.sessionPath, error))) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return kExitUsage;
    }
    ModuleLog log;
    const std::string logPath = options.logPath.empty()
                                    ? (std::filesystem::path(options.outputFolder) / "zorvane.log").string()
                                    : options.logPath;
    if (!log.Open(logPath, options.logPath.empty(), options.verbose, error)) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return kExitUsage;
    }
    HeadlessOptions runOptions = options.run;
    // The recording folder is always the output folder, replacing whatever the run options held;
    // the copy is needed because the caller's options are const.
    runOptions.recordingFolder = options.outputFolder;
    auto run = Headless::Start(runOptions, error);
    if (!run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return kExitUsage;
    }
    log.Keep();
    // PhotoShown() is evaluated before any frame is stepped here, which makes it the baseline for
    // judging whether a photo ever appeared.
    const RecordOutcome outcome = RecordUntilShared(*run, !options.quiet, PhotoShown());
    log.Settle();
    // An incomplete video still has its path printed; the warning and exit code 3 set it apart
    // from a full success.
    if (!outcome.path.empty()) std::printf("%s\n", outcome.path.c_str());
    if (!outcome.incomplete.empty())
        std::fprintf(stderr, "zorvane: the video is written, but %s\n", outcome.incomplete.c_str());
    if (outcome.exitCode == kExitNoVideo)
        std::fprintf(stderr, "zorvane: the module's log is in %s\n", log.Path().c_str());
    return outcome.exitCode;
}

RenderCommand::RenderCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.run.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("render", "run a launch and session until the save hands over the video");
    AddRunOptions(*m_command, m_options.run);
    // CLI11 keeps references to these members and fills them when the arguments are parsed, so
    // this object must stay in place until then.
    m_command->add_option("-o", m_options.outputFolder, "output folder")->capture_default_str();
    m_command->add_flag("--quiet", m_options.quiet, "no progress bar");
    m_command->add_flag("--verbose", m_options.verbose, "the module's log on standard error too");
    m_command->add_option("--log", m_options.logPath,
                          "the module's log file (default: zorvane.log in the output folder)");
}

} // namespace zorvane::app
