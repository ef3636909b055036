#pragma once

#include "engine/core/Math.hpp"

#include <set>
#include <vector>

namespace zorvane::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position; // pixels, y up
};

enum class Key { Escape }; // the Android back key arrives as Escape

// One frame's input, fed by the host before the frame runs.
struct InputFrame {
    std::vector<Touch> touches;
    std::set<Key> heldKeys;
    float scroll = 0.0f;
};

class Input {
public:
    [[nodiscard]] static const std::vector<Touch>& Touches();
    [[nodiscard]] static bool GetKey(Key key);
    [[nodiscard]] static float ScrollWheel();
};

} // namespace zorvane::engine
