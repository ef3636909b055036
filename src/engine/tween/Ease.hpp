#pragma once

namespace zorvane::engine {

// Easing curves: each maps progress in [0, 1] to eased progress, 0 to 0 and 1 to 1.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// OutQuad is the default: it starts at full speed and settles gently, which suits fades and
// UI zooms, and it is what users of tween libraries expect when they name no curve.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress outside [0, 1] is clamped.
[[nodiscard]] float Evaluate(Ease ease, float progress);

} // namespace zorvane::engine
