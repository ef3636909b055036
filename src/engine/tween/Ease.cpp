/*
 * Shapes clamped progress with polynomial curves, where the Out forms mirror the In forms through
 * u = 1 - t.
 */
#include "engine/tween/Ease.hpp"

#include "engine/core/Math.hpp"

namespace zorvane::engine {

float Evaluate(Ease ease, float progress)
{
    const float t = Clamp01(progress);
    const float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - u * u;
    // The halves meet at t = 0.5: 2 * 0.25 and 1 - 2 * 0.25 are both 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - u * u * u;
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    // A value outside the enumerators eases linearly.
    return t;
}

} // namespace zorvane::engine
