#pragma once

#include "app/Command.hpp"
#include "app/Headless.hpp"
#include "app/ModuleLog.hpp"

#include <string>

namespace zorvane::app {

struct SnapshotOptions {
    HeadlessOptions run;
    double atSeconds = 0.0;
    std::string outputPath;
    int width = 720;
    int height = 1280;
    std::string logPath; // empty: beside the picture, its name with .log
    bool verbose = false;
};

// `zorvane snapshot`: runs the module headless up to a time and writes the frame the
// recording camera sees then. Returns the process exit code. Standard output stays empty.
int RunSnapshot(const SnapshotOptions& options);

// Checks the launch and session files, then sends the module's log to `logPath` (none when
// empty; with `freeName` a taken name moves on to a free one, see ModuleLog) and, with `verbose`, to standard error:
// never to standard output, which carries a command's result. False with `error` when a file is unusable; no log file
// is made then.
[[nodiscard]] bool OpenRunLog(const HeadlessOptions& run, const std::string& logPath, bool freeName, bool verbose,
                              ModuleLog& log, std::string& error);

class SnapshotCommand final : public CommandWith<SnapshotOptions, RunSnapshot> {
public:
    SnapshotCommand(CLI::App& app, const std::string& assetDirectory);
};

} // namespace zorvane::app
