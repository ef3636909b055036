#pragma once

#include <memory>
#include <string>

namespace zorvane::platform {

class Mp4Writer;

// The outcome of Mp4Writer::Finish, settled once by the writer's thread. Copies share it, so
// the frame loop can poll IsDone() (or a routine can await it) while the writer lives on.
class FinishResult {
public:
    FinishResult();

    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] bool Succeeded() const;    // done and the file is complete
    [[nodiscard]] std::string Path() const;  // the finished file; empty until then or on failure
    [[nodiscard]] std::string Error() const; // why it failed; empty otherwise
    void Wait() const;                       // blocks: for tests and the command line

private:
    friend class Mp4Writer;
    void Settle(std::string path, std::string error); // only the first call counts

    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace zorvane::platform
