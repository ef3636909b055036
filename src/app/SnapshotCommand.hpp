#pragma once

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

} // namespace zorvane::app
