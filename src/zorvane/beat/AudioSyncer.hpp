#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"

namespace zorvane {

// Vectors and colours count as arrived when the squared distance is below this.
inline constexpr float kArrivedSquared = 1e-10f;

inline bool Arrived(engine::Vec3 a, engine::Vec3 b)
{
    return (a - b).SqrMagnitude() < kArrivedSquared;
}

inline bool Arrived(engine::Color a, engine::Color b)
{
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kArrivedSquared;
}

// Floats (fill amounts, speeds, effect amounts) arrive only when exactly equal.
inline bool Same(float a, float b)
{
    return a == b;
}
inline bool Same(engine::Vec3 a, engine::Vec3 b)
{
    return Arrived(a, b);
}
inline bool Same(engine::Color a, engine::Color b)
{
    return Arrived(a, b);
}

// The first component of the object that implements an interface, or null.
template <class Interface>
Interface* FindInterface(const engine::GameObject& object)
{
    for (const auto& c : object.Components())
        if (auto* found = dynamic_cast<Interface*>(c.get()); found && c->IsAlive()) return found;
    return nullptr;
}

// The base of the spectrum syncers: a beat is a crossing of `bias` by the spectrum level,
// in either direction, more than `timeStep` seconds after the previous beat.
class AudioSyncer : public engine::Behaviour {
public:
    float bias = 0.0f;
    float timeStep = 0.0f;
    float timeToBeat = 0.0f;
    float restSmoothTime = 0.0f;

    virtual void OnBeat();
    virtual void OnUpdate();
    void Update() override { OnUpdate(); }

    static void Reflect();

protected:
    bool m_isBeat = false;

    // The beat routine: from the value it finds to `target` over `timeToBeat`, one step a
    // frame; it ends, leaving the beat state, a frame after the value has arrived.
    template <class T, class Get, class Set>
    engine::Routine MoveTowards(T target, Get get, Set set)
    {
        const T initial = get();
        T current = initial;
        float timer = 0.0f;
        for (;;) {
            if (Same(current, target)) {
                m_isBeat = false;
                co_return;
            }
            // A zero duration would divide 0 by 0; it means "arrive at once".
            const float fraction = timeToBeat > 0.0f ? timer / timeToBeat : 1.0f;
            current = engine::Lerp(initial, target, fraction);
            timer += engine::Time::DeltaTime();
            set(current);
            co_await engine::NextFrame{};
        }
    }

    // Runs one beat routine at a time under `name`: a new beat restarts it.
    void RestartBeatRoutine(const char* name, engine::Routine routine);
    // Eases a value toward rest while no beat routine owns it.
    [[nodiscard]] float RestFraction() const;

private:
    float m_previousAudioValue = 0.0f;
    float m_audioValue = 0.0f;
    float m_timer = 0.0f;
};

} // namespace zorvane
