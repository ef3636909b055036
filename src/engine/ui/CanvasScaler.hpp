#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace zorvane::engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
public:
    static void Reflect();
    Vec2 referenceResolution{720.0f, 1280.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0 matches the width, 1 the height
    // Canvas units per screen pixel for a screen of that size.
    [[nodiscard]] float ScaleFactor(float screenWidth, float screenHeight) const;
};

} // namespace zorvane::engine
