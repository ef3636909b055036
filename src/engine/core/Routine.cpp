/*
 * Records what a suspended routine waits for and answers, when polled through Ready, whether it
 * may go on.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/Time.hpp"

namespace zorvane::engine {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w)
{
    wait = Wait::Seconds;
    // An absolute time; a wait of 0 seconds begun in frame 10 still resumes in frame 11 at the
    // earliest.
    until = Time::TimeSinceStartPrecise() + static_cast<double>(w.seconds);
    frame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame)
{
    wait = Wait::Frame;
    frame = Time::FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w)
{
    wait = Wait::Until;
    ready = std::move(w.ready);
    frame = Time::FrameCount();
    return {};
}

bool Routine::promise_type::Ready() const
{
    // Nothing a routine waits for resumes it in the frame in which it started waiting.
    if (Time::FrameCount() <= frame) return false;
    switch (wait) {
    case Wait::None:
    case Wait::Frame: return true;
    // The small tolerance stops rounding in the sum from costing an extra frame.
    case Wait::Seconds: return Time::TimeSinceStartPrecise() >= until - 1e-9;
    // An empty condition counts as met.
    case Wait::Until: return !ready || ready();
    }
    return true;
}

} // namespace zorvane::engine
