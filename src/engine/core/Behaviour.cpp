/*
 * Runs a behaviour's coroutines and turns changes of its enabled flag into hooks. StartRoutine
 * stores a coroutine in m_routines and steps it once; ResumeRoutines steps those that are ready.
 * Stopping only marks the shared state done, and Sweep destroys the coroutine later, when its body
 * is not on the call stack and no resume pass is walking the list.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Guard.hpp"
#include "engine/core/Lifecycle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

namespace zorvane::engine {

// Handles held elsewhere share the state, so it is marked done before the coroutine goes. The
// engine may already be gone, hence TryCurrent.
Behaviour::~Behaviour()
{
    for (Slot& slot : m_routines) {
        slot.state->done = true;
        if (slot.handle) slot.handle.destroy();
    }
    if (Engine* engine = Engine::TryCurrent()) engine->UnregisterBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const
{
    return Enabled() && IsAlive() && Owner().ActiveInHierarchy();
}

void Behaviour::OnEnabledChanged()
{
    const Scene* scene = Owner().GetScene();
    // No hook is delivered before Awake, in a scene that is not live or under an inactive object.
    if (!scene || !scene->live || !Owner().ActiveInHierarchy() || !m_awoken) return;
    if (Enabled()) Lifecycle::CallEnable(*this);
    else Lifecycle::CallDisable(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name)
{
    auto state = std::make_shared<RoutineState>();
    // From here on this function owns the coroutine, so an early return has to destroy it.
    Routine::Handle handle = routine.Release();
    if (!handle) {
        state->done = true;
        return RoutineHandle(state);
    }
    // A routine cannot start on a behaviour that is not running; it ends at once.
    if (!IsActiveAndEnabled()) {
        handle.destroy();
        state->done = true;
        return RoutineHandle(state);
    }
    m_routines.push_back(Slot{std::move(name), handle, state, false});
    Step(m_routines.back());
    Sweep();
    return RoutineHandle(state);
}

void Behaviour::Step(Slot& slot)
{
    // `slot` may move while the body runs (it can start routines), so work on copies.
    Routine::Handle handle = slot.handle;
    auto state = slot.state;
    // Keeps Sweep from destroying a coroutine whose own body stops it or starts another one.
    slot.running = true;
    handle.resume();
    // The slot is found again by its handle, because the reference may no longer be valid after
    // the resume.
    for (Slot& s : m_routines)
        if (s.handle == handle) s.running = false;
    auto& promise = handle.promise();
    if (promise.error) {
        LogThrown("routine on '" + Owner().name + "'", promise.error);
        promise.error = nullptr;
    }
    if (handle.done()) state->done = true;
}

void Behaviour::ResumeRoutines()
{
    if (m_resuming) return;
    m_resuming = true;
    // Routines started while resuming wait for the next frame.
    const size_t count = m_routines.size();
    // Sweep does nothing while m_resuming is set, so indices stay put even when a routine stops
    // others.
    for (size_t i = 0; i < count && i < m_routines.size(); ++i) {
        Slot& slot = m_routines[i];
        if (slot.state->done || !slot.handle.promise().Ready()) continue;
        Step(slot);
    }
    m_resuming = false;
    Sweep();
}

void Behaviour::Sweep()
{
    if (m_resuming) return;
    std::erase_if(m_routines, [](Slot& slot) {
        if (!slot.state->done || slot.running) return false;
        slot.handle.destroy();
        return true;
    });
}

void Behaviour::StopRoutine(std::string_view name)
{
    // Names need not be unique; each routine with this name is stopped.
    for (Slot& slot : m_routines)
        if (slot.name == name) slot.state->done = true;
    Sweep();
}

void Behaviour::StopRoutine(const RoutineHandle& handle)
{
    for (Slot& slot : m_routines)
        if (slot.state == handle.State()) slot.state->done = true;
    Sweep();
}

void Behaviour::StopAllRoutines()
{
    for (Slot& slot : m_routines) slot.state->done = true;
    Sweep();
}

// Can be lower than the size of m_routines, as finished routines stay there until swept.
int Behaviour::RunningRoutineCount() const
{
    int count = 0;
    for (const Slot& slot : m_routines)
        if (!slot.state->done) ++count;
    return count;
}

} // namespace zorvane::engine
