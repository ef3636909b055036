#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/tween/TweenHandle.hpp"

#include <functional>

namespace zorvane {

// Shakes its object's position: continuously from its first run, then, once asked for short
// shakes (one per detected beat in the vibration mode), short shakes only.
class ShakeTween : public engine::Behaviour {
public:
    static ShakeTween* Instance;

    engine::TweenHandle shakeTween;           // the most recently started shake
    std::function<void()> shakeTweenComplete; // the current shake action

    ~ShakeTween() override;
    void Awake() override;
    void Start() override;
    void StartToShake();

    static void Reflect();

private:
    void LoopShake();
    void ShortShake();
};

} // namespace zorvane
