#pragma once

#include <string>

namespace zorvane::platform {

// Renames `from` to `to` in one step, on one file system. Without `replace` an existing `to` is
// never touched: the move fails and `from` stays where it was. With it, only a regular file is
// replaced: a device, FIFO, socket, folder or symbolic link at `to` is left as it is and the
// move fails. False with the reason in `error`.
[[nodiscard]] bool MoveFile(const std::string& from, const std::string& to, bool replace, std::string& error);

// Why `path` cannot be an output file written with MoveFile: empty when nothing is there, or a
// regular file is there and `replace` is set.
[[nodiscard]] std::string OutputFileProblem(const std::string& path, bool replace);

} // namespace zorvane::platform
