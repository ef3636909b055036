#pragma once

#include <string>

namespace zorvane::platform {

// A file or empty folder of ours that is removed if the process is stopped by SIGINT, SIGTERM or
// SIGHUP before this is released or destroyed. The newest are removed first, so files go before
// the folder holding them. The process then ends by the same signal, as it would have.
class RemoveOnSignal {
public:
    RemoveOnSignal() = default;
    explicit RemoveOnSignal(const std::string& path);
    ~RemoveOnSignal();
    RemoveOnSignal(RemoveOnSignal&& other) noexcept;
    RemoveOnSignal& operator=(RemoveOnSignal&& other) noexcept;
    RemoveOnSignal(const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;

    // The path stays where it is whatever happens next.
    void Release();

private:
    int m_slot = -1;
};

// Sets the handlers once, at start, before any thread starts; a signal the process inherited as
// ignored stays ignored.
void InstallRemovalOnSignals();

} // namespace zorvane::platform
