#pragma once

#include "engine/animation/AnimationClip.hpp"

namespace zorvane::engine {

class GameObject;

// Writes one animated value to its target. False when the target has nothing to take it
// (alpha on an object without an Image, RichText or Label).
bool WriteCurveValue(GameObject& target, CurveProperty property, float value);

} // namespace zorvane::engine
