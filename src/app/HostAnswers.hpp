#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorvane::app {

// A host entry point to call: object name, operation, text.
struct HostCall {
    std::string object;
    std::string operation;
    std::string text;
};

// How a desktop app answers the module's hand-offs: a song or photos picked in a file chooser
// (zenity's, when installed) and handed back through the host entry points, or, without one,
// host calls read as JSON lines on standard input ({"object": ..., "operation": ..., "text": ...}),
// which is also how tests drive it. Choosers and standard input are read off the frame loop;
// Take() hands their calls over on it.
class HostAnswers {
public:
    explicit HostAnswers(bool useStandardInput);
    ~HostAnswers();
    HostAnswers(const HostAnswers&) = delete;
    HostAnswers& operator=(const HostAnswers&) = delete;

    void PickSong();
    void PickPhotos();
    [[nodiscard]] std::vector<HostCall> Take();
    [[nodiscard]] bool UsesStandardInput() const { return m_standardInput; }

    // The calls that hand a song or photos over, as the host makes them.
    [[nodiscard]] static HostCall SongCall(const std::string& path);
    [[nodiscard]] static HostCall PhotosCall(const std::vector<std::string>& paths);
    // Parses one JSON line; nullopt with `error` set when it is not a host call.
    [[nodiscard]] static std::optional<HostCall> ParseLine(const std::string& line, std::string& error);

private:
    void Push(HostCall call);
    void RunChooser(std::vector<std::string> arguments, bool photos);
    void ReadStandardInput();

    const bool m_standardInput;
    std::mutex m_mutex;
    std::deque<HostCall> m_calls;
    std::vector<std::thread> m_choosers;
    std::thread m_reader;
};

[[nodiscard]] bool IsSongFile(const std::string& path);
[[nodiscard]] bool IsPhotoFile(const std::string& path);

} // namespace zorvane::app
