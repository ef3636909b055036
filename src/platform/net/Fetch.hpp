#pragma once

#include "platform/net/Download.hpp"
#include "platform/net/FetchControl.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::platform {

struct FetchResult {
    std::vector<std::uint8_t> bytes; // empty on failure
    std::string error;               // the cause alone, without the address; empty on success
};

// Blocking; meant for a worker thread. Never throws.
[[nodiscard]] FetchResult Fetch(const std::string& address, const DownloadOptions& options, FetchControl& control);

// The path of a "file://" address (the scheme in any letter case), empty for other addresses.
[[nodiscard]] std::string FilePathOf(const std::string& address);

// The text used for a body over the limit, shared by every scheme.
[[nodiscard]] std::string TooLargeText(std::int64_t maxBytes);

} // namespace zorvane::platform
