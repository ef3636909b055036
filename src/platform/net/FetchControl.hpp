#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zorvane::platform {

// Shared between the owner of a fetch (the frame loop) and the worker doing it.
class FetchControl {
public:
    // Any thread. Also runs the worker's waker, so a worker blocked in a wait returns at once.
    void Cancel();
    [[nodiscard]] bool Cancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    // Worker only. The waker is called under a lock, so clearing it waits out a Cancel in flight.
    void SetWaker(std::function<void()> waker);

    // totalBytes < 0: not known yet.
    void ReportProgress(std::int64_t receivedBytes, std::int64_t totalBytes);
    // 0..1; 0 while the total is unknown.
    [[nodiscard]] float Progress() const;

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_wakerMutex;
    std::function<void()> m_waker;
    std::atomic<std::int64_t> m_receivedBytes{0};
    std::atomic<std::int64_t> m_totalBytes{-1};
};

} // namespace zorvane::platform
