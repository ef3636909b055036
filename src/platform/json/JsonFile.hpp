#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace zorvane::platform {

inline constexpr size_t kMaxJsonFileBytes = size_t{16} << 20;

// Reads and parses one JSON file. Only regular files are read (a FIFO or a device would block
// or never end), at most `maxBytes` of them. On failure `error` names the file and, for a
// parse error, the line and column: "scene.json:12:5: syntax error ...".
[[nodiscard]] std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error,
                                                         size_t maxBytes = kMaxJsonFileBytes);

// Parses JSON text; `origin` names it in the error the same way.
[[nodiscard]] std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& origin,
                                                          std::string& error);

} // namespace zorvane::platform
