#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Lifecycle.hpp"
#include "engine/core/Routine.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zorvane::engine {

// The base of every script. The engine calls the hooks: Awake when the object is first
// active in a loaded scene (every behaviour of a scene is woken before any of them is
// enabled or started), OnEnable/OnDisable as the object's and the behaviour's flags change,
// Start before the first Update, Update and LateUpdate every frame while enabled.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    [[nodiscard]] bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then resumes once a frame after the
    // per-frame hooks. It ends with its body, or when this behaviour is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(std::string_view name);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    [[nodiscard]] int RunningRoutineCount() const;

    [[nodiscard]] bool Awoken() const { return m_awoken; } // Awake has run

    // Engine internals.
    void OnEnabledChanged() override;
    void ResumeRoutines();
    [[nodiscard]] bool HasRoutines() const { return !m_routines.empty(); }

private:
    friend class Engine;
    friend void Lifecycle::CallAwake(Behaviour& behaviour);
    friend void Lifecycle::CallEnable(Behaviour& behaviour);
    friend void Lifecycle::CallDisable(Behaviour& behaviour);

    struct Slot {
        std::string name;
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
        bool running = false;
    };
    void Step(Slot& slot);
    void Sweep();

    std::vector<Slot> m_routines;
    bool m_resuming = false;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableDelivered = false; // OnEnable was called and OnDisable is still owed
    size_t m_engineSlot = static_cast<size_t>(-1);
};

} // namespace zorvane::engine
