#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::testing {

struct CommandResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the built `zorvane` executable with these arguments (no shell between) and collects
// what it printed and its exit code. A non-zero addressSpaceBytes caps its address space
// (RLIMIT_AS), as a phone's memory would.
[[nodiscard]] CommandResult RunZorvane(const std::vector<std::string>& arguments, std::uint64_t addressSpaceBytes = 0);

// Whether this build runs under a sanitizer, which reserves far more address space than it uses.
[[nodiscard]] constexpr bool SanitizedBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace zorvane::testing
