#pragma once

#include "app/Command.hpp"
#include "app/Headless.hpp"

#include <string>
#include <vector>

namespace zorvane::app {

struct LocateOptions {
    HeadlessOptions run;
    double atSeconds = 0.0;
    std::vector<std::string> paths; // scene object paths
    std::string logPath;            // the module's log; empty: none
    bool verbose = false;
};

// `zorvane locate`: where buttons and other widgets are on the phone's screen at a time, one line
// per path ("PATH X Y WIDTH HEIGHT", pixels from the top left, X and Y the centre), so a session's
// touches or a desktop test's clicks can aim at them. Standard output carries those lines only.
[[nodiscard]] int RunLocate(const LocateOptions& options);

class LocateCommand final : public CommandWith<LocateOptions, RunLocate> {
public:
    LocateCommand(CLI::App& app, const std::string& assetDirectory);
};

} // namespace zorvane::app
