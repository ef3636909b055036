#pragma once

#include "platform/net/FetchControl.hpp"

#include <atomic>
#include <functional>
#include <thread>

namespace zorvane::platform {

// Runs one job on its own thread. Destroying the task cancels the job and waits for it, so no
// thread outlives its owner. Whatever the job writes before it returns is visible to the
// thread that sees IsDone() true.
class FetchTask {
public:
    using Job = std::function<void(FetchControl&)>;

    explicit FetchTask(Job job);
    ~FetchTask();
    FetchTask(const FetchTask&) = delete;
    FetchTask& operator=(const FetchTask&) = delete;

    [[nodiscard]] bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    [[nodiscard]] float Progress() const { return IsDone() ? 1.0f : m_control.Progress(); }
    // Blocks until the job has finished (offline runs wait, so every run sees it done at the
    // same frame).
    void Wait();

private:
    void Run();

    Job m_job;
    FetchControl m_control;
    std::atomic<bool> m_done{false};
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace zorvane::platform
