#pragma once

#include <string>

namespace zorvane::platform {

// Renames `from` to `to` in one step, on one file system. Without `replace` an existing `to` is
// never touched: the move fails and `from` stays where it was. False with the reason in `error`.
[[nodiscard]] bool MoveFile(const std::string& from, const std::string& to, bool replace, std::string& error);

} // namespace zorvane::platform
