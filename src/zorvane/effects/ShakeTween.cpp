#include "zorvane/effects/ShakeTween.hpp"

#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"

namespace zorvane {

ShakeTween* ShakeTween::Instance = nullptr;

namespace {

// Both shakes: strength 10, vibrato 10, randomness 90, no snapping, no fade-out.
engine::TweenHandle Shake(engine::GameObject& object, float duration)
{
    return engine::Tween::ShakePosition(object, duration, 10.0f, 10, 90.0f, false, false);
}

} // namespace

ShakeTween::~ShakeTween()
{
    if (Instance == this) Instance = nullptr;
}

void ShakeTween::Awake()
{
    Instance = this;
}

void ShakeTween::Start()
{
    shakeTweenComplete = [this] { LoopShake(); };
    shakeTweenComplete();
}

void ShakeTween::LoopShake()
{
    // The completion action is fixed now: a later StartToShake ends the loop only after the
    // shake running then completes into one more loop shake.
    shakeTween = Shake(Owner(), 0.5f).OnComplete(shakeTweenComplete);
}

void ShakeTween::ShortShake()
{
    shakeTween = Shake(Owner(), 0.1f);
}

void ShakeTween::StartToShake()
{
    shakeTweenComplete = [this] { ShortShake(); };
    shakeTweenComplete();
}

void ShakeTween::Reflect()
{
    engine::Registry::Define<ShakeTween>("ShakeTween").Op("StartToShake", &ShakeTween::StartToShake);
}

} // namespace zorvane
