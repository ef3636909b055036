/*
 * Carries cancellation from a fetch's owner to its worker, and progress back, through atomics and
 * a mutex-guarded waker.
 */
#include "platform/net/FetchControl.hpp"

#include <algorithm>
#include <utility>

namespace zorvane::platform {

void FetchControl::Cancel()
{
    // Set before the waker runs, so a woken worker finds the flag already up.
    m_cancelled.store(true, std::memory_order_release);
    const std::lock_guard lock(m_wakerMutex);
    if (m_waker) m_waker();
}

void FetchControl::SetWaker(std::function<void()> waker)
{
    const std::lock_guard lock(m_wakerMutex);
    m_waker = std::move(waker);
}

void FetchControl::ReportProgress(std::int64_t receivedBytes, std::int64_t totalBytes)
{
    // The two stores are separate, so a reader may pair a new count with an old total; Progress
    // clamps the ratio.
    m_receivedBytes.store(receivedBytes, std::memory_order_relaxed);
    m_totalBytes.store(totalBytes, std::memory_order_relaxed);
}

float FetchControl::Progress() const
{
    const std::int64_t total = m_totalBytes.load(std::memory_order_relaxed);
    if (total <= 0) return 0.0f;
    const std::int64_t received = m_receivedBytes.load(std::memory_order_relaxed);
    return std::clamp(static_cast<float>(static_cast<double>(received) / static_cast<double>(total)), 0.0f, 1.0f);
}

} // namespace zorvane::platform
