#pragma once

#include "app/Command.hpp"
#include "app/Headless.hpp"

#include <functional>
#include <string>

namespace zorvane::app {

// Exit codes of the commands that make videos.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoVideo = 1;    // the run ended without a finished video
inline constexpr int kExitUsage = 2;      // bad arguments or input files; nothing was rendered
inline constexpr int kExitIncomplete = 3; // the video is written, but the song or every photo failed
inline constexpr int kExitUnexpected = 4; // an unexpected failure (out of memory, a bug)

struct RenderOptions {
    HeadlessOptions run;
    std::string outputFolder = ".";
    bool quiet = false;   // no progress bar
    bool verbose = false; // the module's log on standard error as well
    std::string logPath;  // empty: zorvane.log in the output folder
};

// How a run that was asked for a video ended.
struct RecordOutcome {
    int exitCode = kExitOk;
    std::string path;       // the file handed to the share screen; empty without one
    std::string incomplete; // what the written video lacks (the song, the photos)
    bool abandoned = false; // keepGoing ended it
};

// Runs a started module, frame by frame on its fixed clock, until its save flow hands a
// finished file to the share screen, or until it plainly will not (no save started, the
// recorder failed, the module quit), printing why on standard error. A video whose song or
// photos never loaded is written and reported with kExitIncomplete.
// `scenePhoto`: what the photo display showed before the first frame; a video that ends on it
// never showed a photo.
// `keepGoing`, asked after every frame: false ends the run at once, quietly, with no video
// (abandoned set; the recording in progress is dropped with the run).
[[nodiscard]] RecordOutcome RecordUntilShared(Headless& run, bool progressBar, const engine::Sprite* scenePhoto,
                                              const std::function<bool()>& keepGoing = {});

// Frames the recorder has committed so far, and how many the video will have (its length and
// the end splash); both 0 before a save has worked out the length.
struct RecordingProgress {
    int64_t done = 0;
    int64_t total = 0;
};
[[nodiscard]] RecordingProgress CurrentRecordingProgress(double fps);
// The recorder is taking frames (from the composition's restart to the end of the splash).
[[nodiscard]] bool Recording();

// The sprite on the photo display now.
[[nodiscard]] const engine::Sprite* PhotoShown();

// `zorvane render`: the launch and session files' run until the share hand-off. Returns the
// process exit code.
int RunRender(const RenderOptions& options);

class RenderCommand final : public CommandWith<RenderOptions, RunRender> {
public:
    RenderCommand(CLI::App& app, const std::string& assetDirectory);
};

} // namespace zorvane::app
