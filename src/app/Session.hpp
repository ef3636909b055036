#pragma once

#include "engine/core/Input.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::engine {
class Engine;
}

namespace zorvane::app {

// One timed entry of a session file.
struct SessionEntry {
    enum class Kind { Message, Call, Tap, Type, Key, Touch, Scroll };
    Kind kind = Kind::Message;
    double at = 0.0;
    std::string object;    // Message: object name; Call: type name; Tap, Type: object path
    std::string operation; // Message, Call
    std::optional<std::string> text;
    int frames = 1; // Key: frames held
    engine::Touch touch;
    float scroll = 0.0f;
};

// Reads a session: a JSON array of entries in time order. A malformed file is an error
// naming the file and the entry, before anything runs.
[[nodiscard]] std::optional<std::vector<SessionEntry>> ReadSession(const std::string& path, std::string& error);
[[nodiscard]] std::optional<std::vector<SessionEntry>> ParseSession(const nlohmann::json& document,
                                                                    const std::string& origin, std::string& error);

// Feeds a session to an engine, frame by frame.
class SessionPlayer {
public:
    explicit SessionPlayer(std::vector<SessionEntry> entries) : m_entries(std::move(entries)) {}

    // Told of each entry that cannot be carried out (it is skipped); unset: standard error.
    std::function<void(const std::string& problem)> onProblem;
    [[nodiscard]] const std::vector<SessionEntry>& Entries() const { return m_entries; }

    // Applies, before the frame that starts at frameTime, every entry due by then. Messages,
    // calls and taps run at the start of that frame; input belongs to that frame.
    // `input` is what a live front end adds (the preview window's mouse and keys); the session's
    // touches, keys and scroll join it. Returns the touches of the frame.
    std::vector<engine::Touch> BeforeFrame(engine::Engine& engine, double frameTime, engine::InputFrame input = {});
    // The same, leaving the frame's input to the caller instead of handing it to the engine.
    [[nodiscard]] engine::InputFrame DueInput(engine::Engine& engine, double frameTime, engine::InputFrame input = {});

private:
    void Run(engine::Engine& engine, size_t index);

    std::vector<SessionEntry> m_entries;
    size_t m_next = 0;
    int m_backFramesLeft = 0;
};

} // namespace zorvane::app
