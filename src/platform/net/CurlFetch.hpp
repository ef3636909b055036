#pragma once

#include "platform/net/Fetch.hpp"

#include <string>

namespace zorvane::platform {

// An http:// or https:// address through libcurl. Blocking; returns at once when the control is
// cancelled, even while waiting on a silent server.
[[nodiscard]] FetchResult FetchHttp(const std::string& url, const DownloadOptions& options, FetchControl& control);

} // namespace zorvane::platform
