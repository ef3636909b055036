#pragma once

#include <string>
#include <vector>

namespace zorvane::testing {

struct CommandResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the built `zorvane` executable with these arguments (no shell between) and collects
// what it printed and its exit code.
[[nodiscard]] CommandResult RunZorvane(const std::vector<std::string>& arguments);

} // namespace zorvane::testing
