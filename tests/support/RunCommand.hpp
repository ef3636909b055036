#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zorvane::testing {

struct CommandResult {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out, err;
};

// Runs the built `zorvane` executable with these arguments (no shell between) and collects
// what it printed and its exit code.
[[nodiscard]] CommandResult RunZorvane(const std::vector<std::string>& arguments);

// Starts it in `outputFolder` with `environment` ("NAME=value") added to this process's, its
// output in files there, and its address space capped at `memoryBytes` (0: no cap); WaitForZorvane
// collects it.
[[nodiscard]] pid_t SpawnZorvane(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                                 const std::string& outputFolder, unsigned long long memoryBytes = 0);
[[nodiscard]] CommandResult WaitForZorvane(pid_t child, const std::string& outputFolder);

} // namespace zorvane::testing
