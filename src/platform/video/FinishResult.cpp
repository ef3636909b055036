/*
 * A mutex-guarded outcome held in shared state: Settle records it and wakes the threads blocked in
 * Wait, while the getters take the same lock.
 */
#include "platform/video/FinishResult.hpp"

#include <condition_variable>
#include <mutex>

namespace zorvane::platform {

struct FinishResult::State {
    mutable std::mutex mutex;
    mutable std::condition_variable settled;
    bool done = false;
    std::string path;
    std::string error;
};

FinishResult::FinishResult() : m_state(std::make_shared<State>()) {}

bool FinishResult::IsDone() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->done;
}

bool FinishResult::Succeeded() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->done && m_state->error.empty();
}

std::string FinishResult::Path() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->path;
}

std::string FinishResult::Error() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->error;
}

void FinishResult::Wait() const
{
    std::unique_lock lock(m_state->mutex);
    // The condition is checked before sleeping and after each wake-up, so a result settled earlier
    // returns at once and a spurious wake-up does not.
    m_state->settled.wait(lock, [this] { return m_state->done; });
}

void FinishResult::Settle(std::string path, std::string error)
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->done) return;
    m_state->done = true;
    // An error drops the path, so a failed result does not offer a file.
    m_state->path = error.empty() ? std::move(path) : std::string();
    m_state->error = std::move(error);
    m_state->settled.notify_all();
}

} // namespace zorvane::platform
