#pragma once

#include "app/Headless.hpp"

#include <string>

namespace zorvane::app {

struct RenderOptions {
    HeadlessOptions run;
    std::string outputFolder = ".";
    bool quiet = false;
    std::string logPath; // empty: the module's log goes to standard error
};

// `zorvane render`: runs the module headless as fast as the machine allows and records each
// session entry {"at": T, "record": SECONDS} (without one: from the start for the video
// length) to an MP4, printing each finished file's path. Returns the process exit code.
int RunRender(const RenderOptions& options);

} // namespace zorvane::app
