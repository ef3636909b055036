#pragma once

#include "app/Command.hpp"
#include "app/Headless.hpp"

#include <string>

namespace zorvane::app {

struct SnapshotOptions {
    HeadlessOptions run;
    double atSeconds = 0.0;
    std::string outputPath;
    int width = 720;
    int height = 1280;
};

// `zorvane snapshot`: runs the module headless up to a time and writes the frame the
// recording camera sees then. Returns the process exit code.
int RunSnapshot(const SnapshotOptions& options);

class SnapshotCommand final : public CommandWith<SnapshotOptions, RunSnapshot> {
public:
    SnapshotCommand(CLI::App& app, const std::string& assetDirectory);
};

} // namespace zorvane::app
