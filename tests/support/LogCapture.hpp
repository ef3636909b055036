#pragma once

#include "platform/log/Log.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace zorvane::testing {

// Collects every log line while it lives, instead of printing them.
class LogCapture {
public:
    LogCapture() : m_previous(platform::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~LogCapture() { platform::Log::SetSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] bool Contains(const std::string& line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    [[nodiscard]] int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The captured lines that are among `wanted`, in the order they were logged.
    [[nodiscard]] std::vector<std::string> Only(const std::vector<std::string>& wanted) const
    {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }

    std::vector<std::string> lines;

private:
    platform::Log::Sink m_previous;
};

// The line logged right after the first `line`, or "(none)".
[[nodiscard]] inline std::string LineAfter(const LogCapture& log, const std::string& line)
{
    const auto it = std::find(log.lines.begin(), log.lines.end(), line);
    return it == log.lines.end() || it + 1 == log.lines.end() ? "(none)" : *(it + 1);
}

} // namespace zorvane::testing
