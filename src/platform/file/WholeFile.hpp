#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace zorvane::platform {

// Writes a file whole or not at all: `write` fills a new temporary file in the target's folder,
// which replaces the target only once complete and on disk. A target that exists but is not a
// regular file (a device, a FIFO, a folder) is refused; a symbolic link is written through to
// its file. On failure the target is as it was and only our own temporary file is removed.
// `write` returns false when it could not write everything; stream errors are caught too.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const std::function<bool(FILE*)>& write, std::string& error);

} // namespace zorvane::platform
