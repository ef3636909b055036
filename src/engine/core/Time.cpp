/*
 * Answers static time and input queries from whichever engine is current at the call, with zero,
 * false or an empty list when there is none. The real-time clock here keeps its own start point.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace zorvane::engine {

double RealtimeClock::TimeOfFrame(int64_t)
{
    const auto now = std::chrono::steady_clock::now();
    // The first call sets the origin and returns 0; a call 2.5 seconds later returns 2.5, whatever
    // frame index is passed.
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    return std::chrono::duration<double>(now - m_start).count();
}

float Time::DeltaTime()
{
    const Engine* e = Engine::TryCurrent();
    return e ? e->DeltaTime() : 0.0f;
}

float Time::TimeSinceStart()
{
    const Engine* e = Engine::TryCurrent();
    return e ? static_cast<float>(e->TimeSinceStart()) : 0.0f;
}

double Time::TimeSinceStartPrecise()
{
    const Engine* e = Engine::TryCurrent();
    return e ? e->TimeSinceStart() : 0.0;
}

int64_t Time::FrameCount()
{
    const Engine* e = Engine::TryCurrent();
    return e ? e->FrameCount() : 0;
}

const std::vector<Touch>& Input::Touches()
{
    // Static, because the returned reference must outlive this call.
    static const std::vector<Touch> none;
    const Engine* e = Engine::TryCurrent();
    return e ? e->CurrentInput().touches : none;
}

bool Input::GetKey(Key key)
{
    const Engine* e = Engine::TryCurrent();
    return e && e->CurrentInput().heldKeys.contains(key);
}

float Input::ScrollWheel()
{
    const Engine* e = Engine::TryCurrent();
    return e ? e->CurrentInput().scroll : 0.0f;
}

} // namespace zorvane::engine
