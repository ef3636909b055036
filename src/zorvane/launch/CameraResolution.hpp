#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace zorvane {

// Keeps its camera's picture at 9:16 on any screen, with bands above and below on narrower
// screens and left and right on wider ones.
class CameraResolution : public engine::Behaviour {
public:
    void Start() override;

    static void Reflect();
};

// The viewport, in normalised screen units, that shows 9:16 on a screen of that size.
[[nodiscard]] engine::Rect NineBySixteenViewport(engine::Vec2 screen);

} // namespace zorvane
