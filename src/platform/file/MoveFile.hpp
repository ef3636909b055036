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

// The ways of moving without replacing, tried in this order until one is supported:
// renameat2's no-replace flag (where the C library has it: not on Android below API level
// 30, whose builds start at the link), a hard link then unlink (file systems without the
// flag), and, where hard links are refused too (FAT, a phone's shared storage), a check that
// the name is free then a plain rename, which a file appearing in between would lose to.
enum class NoReplaceMove { Renameat2, Link, CheckThenRename };

// 0 once moved, else the errno: EEXIST when `to` exists. `first` is the first way tried
// (tests start further down, as a system without the earlier ones would).
[[nodiscard]] int MoveWithoutReplacing(const std::string& from, const std::string& to,
                                       NoReplaceMove first = NoReplaceMove::Renameat2);

} // namespace zorvane::platform
