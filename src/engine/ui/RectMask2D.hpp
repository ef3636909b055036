#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace zorvane::engine {

// Clips what its object and the object's children draw to a rectangle of its size centred on the
// object, so a small preview of a full-screen layout keeps its pieces inside its frame.
class RectMask2D final : public Component {
public:
    static void Reflect();
    Vec2 size{100.0f, 100.0f};
};

} // namespace zorvane::engine
