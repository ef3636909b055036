/*
 * Plays one controller state at a time: each tick moves the clip time on, writes the curve values
 * at the new time, then fires the events that were passed. Writing curves and firing events can
 * run code that calls back into this animator, so starting a state or disabling bumps m_serial,
 * and a loop that sees the number change stops at once. The engine's tick registration lasts from
 * enabling to disabling or destruction.
 */
#include "engine/animation/Animator.hpp"

#include "engine/animation/AnimatorControllerCodec.hpp"
#include "engine/animation/ClipWalk.hpp"
#include "engine/animation/CurveWriter.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

// Skips components that are dead or have no type; FireEvents uses the answer to log an event
// nobody receives instead of invoking it.
bool HasOperation(const GameObject& object, std::string_view operation)
{
    return std::any_of(object.Components().begin(), object.Components().end(),
                       [&](const auto& c) { return c->IsAlive() && c->Type() && c->Type()->FindOperation(operation); });
}

} // namespace

Animator::~Animator()
{
    // Covers destruction while still registered; after OnDisable it finds m_engine null and does
    // nothing.
    Detach();
}

void Animator::Play(const std::string& stateName)
{
    if (!CanPlay(stateName)) return;
    const AnimatorState* current = Current();
    if (current && (stateName.empty() || stateName == current->name)) {
        WriteCurves();
        return;
    }
    // The index is valid here: CanPlay has refused unknown names, and an empty name has taken the
    // branch above.
    StartState(controller.FindState(stateName), 0.0f);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime)
{
    if (layer != -1 && layer != 0) {
        Debug::Log("Animator on '" + Owner().name + "': no layer " + std::to_string(layer));
        return;
    }
    if (!CanPlay(stateName)) return;
    const int index = stateName.empty() ? m_state : controller.FindState(stateName);
    const AnimatorState& state = controller.states[static_cast<size_t>(index)];
    // A looping state wraps and any other clamps: in a looping clip of length 2, 1.25 starts at
    // 0.5 and -0.25 starts at 1.5. Unlike the other overload, naming the current state here
    // restarts it.
    const float fraction = state.loop ? normalizedTime - std::floor(normalizedTime) : Clamp01(normalizedTime);
    StartState(index, fraction * state.clip.length);
}

bool Animator::CanPlay(const std::string& stateName) const
{
    std::string problem;
    if (!IsActiveAndEnabled()) problem = "not active, cannot play '" + stateName + "'";
    else if (stateName.empty() && !Current()) problem = "no current state to play";
    else if (!stateName.empty() && controller.FindState(stateName) < 0) problem = "no state '" + stateName + "'";
    if (problem.empty()) return true;
    Debug::Log("Animator on '" + Owner().name + "': " + problem);
    return false;
}

void Animator::SetFloat(const std::string& name, float value)
{
    if (!controller.parameters.contains(name)) {
        Debug::Log("Animator on '" + Owner().name + "': no parameter '" + name + "'");
        return;
    }
    // The controller keeps its default, so clearing m_values in OnDisable is enough to reset every
    // parameter.
    m_values[name] = value;
}

float Animator::GetFloat(const std::string& name) const
{
    if (const auto value = Parameter(name)) return *value;
    Debug::Log("Animator on '" + Owner().name + "': no parameter '" + name + "'");
    return 0.0f;
}

std::optional<float> Animator::Parameter(std::string_view name) const
{
    // A value that was set hides the controller's default of the same name.
    if (const auto it = m_values.find(name); it != m_values.end()) return it->second;
    if (const auto it = controller.parameters.find(name); it != controller.parameters.end()) return it->second;
    return std::nullopt;
}

std::string Animator::CurrentStateName() const
{
    const AnimatorState* state = Current();
    return state ? state->name : std::string();
}

float Animator::NormalizedTime() const
{
    const AnimatorState* state = Current();
    return state && state->clip.length > 0.0f ? m_time / state->clip.length : 0.0f;
}

const AnimatorState* Animator::Current() const
{
    // Covers -1 as well as a controller that now has fewer states than when this one was started.
    const bool valid = m_state >= 0 && static_cast<size_t>(m_state) < controller.states.size();
    return valid ? &controller.states[static_cast<size_t>(m_state)] : nullptr;
}

float Animator::Rate(const AnimatorState& state) const
{
    // Speed 2 with a parameter at 0.5 gives rate 1; a parameter that can't be found counts as 1.
    return state.speed * (state.speedParameter.empty() ? 1.0f : Parameter(state.speedParameter).value_or(1.0f));
}

void Animator::OnEnable()
{
    // Without a current engine nothing will tick, yet the default state still starts and writes
    // its first values.
    if (!m_engine && (m_engine = Engine::TryCurrent())) m_engine->AddTicker(*this);
    const int index = controller.FindState(controller.defaultState);
    if (index >= 0) StartState(index, 0.0f);
}

void Animator::OnDisable()
{
    Detach();
    m_values.clear();
    m_state = -1;
    m_time = 0.0f;
    m_passStarting = false;
    // Stops a WriteCurves or FireEvents loop further up the stack whose own call led to this
    // disable. m_reportedPaths is kept, so enabling again doesn't repeat old reports.
    ++m_serial;
}

void Animator::Detach()
{
    if (m_engine) m_engine->RemoveTicker(*this);
    m_engine = nullptr;
}

void Animator::StartState(int index, float time)
{
    // The fields are all set before WriteCurves, because an active curve can re-enter this
    // animator and must find the new state complete.
    m_state = index;
    m_time = time;
    m_passStarting = true;
    ++m_serial;
    WriteCurves();
}

void Animator::Tick(float deltaTime)
{
    const AnimatorState* state = Current();
    if (!state || !IsActiveAndEnabled()) return;
    const unsigned serial = m_serial;
    const ClipWalk walk = WalkClip(m_time, deltaTime * Rate(*state), state->clip.length, state->loop, m_passStarting);
    // Stored before the curves are written: WriteCurves may lead to a new start, and assigning
    // these afterwards would overwrite its time and m_passStarting.
    m_time = walk.time;
    m_passStarting = false;
    WriteCurves();
    // Receivers run after the curves, so they see the object as it is at the new time. If the
    // curves caused a restart or reset, the events of the old pass are dropped.
    if (m_serial == serial) FireEvents(*state, walk, serial);
}

void Animator::WriteCurves()
{
    const AnimatorState* state = Current();
    if (!state) return;
    const unsigned serial = m_serial;
    for (const AnimationCurve& curve : state->clip.curves) {
        GameObject* target = curve.path.empty() ? &Owner() : Owner().Find(curve.path);
        if (!target || !WriteCurveValue(*target, curve.property, curve.Evaluate(m_time)))
            ReportMissingTarget(curve.path);
        // An active curve may have just hidden this animator's own object.
        if (m_serial != serial) return;
    }
}

void Animator::FireEvents(const AnimatorState& state, const ClipWalk& walk, unsigned serial)
{
    const auto& events = state.clip.events;
    for (const ClipSpan& span : walk.spans) {
        // Events are sorted by time, so a backward span goes through them from the end: events at
        // 1 and 2 are met as 2, then 1.
        const bool backwards = span.to < span.from;
        for (size_t k = 0; k < events.size(); ++k) {
            const AnimationEvent& event = events[backwards ? events.size() - 1 - k : k];
            if (!span.Passes(event.time)) continue;
            if (!HasOperation(Owner(), event.operation))
                Debug::Log("Animator on '" + Owner().name + "': no receiver for the event '" + event.operation + "'");
            else
                Registry::InvokeOnObject(Owner(), event.operation,
                                         event.text ? Argument::Text(*event.text) : Argument{});
            // The receiver may have restarted, replaced or hidden this animation.
            if (m_serial != serial || !IsActiveAndEnabled()) return;
        }
    }
}

void Animator::ReportMissingTarget(const std::string& path)
{
    // The insertion succeeds only the first time, which keeps a missing target from being logged
    // on every tick.
    if (m_reportedPaths.insert(path).second)
        Debug::Log("Animator on '" + Owner().name + "': nothing to animate at '" + path + "'");
}

void RegisterAnimationTypes()
{
    // The cast picks the one-argument overload of Play.
    Registry::Define<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}

} // namespace zorvane::engine
