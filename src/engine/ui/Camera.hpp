#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace zorvane::engine {

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera final : public Component {
public:
    static void Reflect();
    float orthographicSize = 6.4f;     // half the view height in world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport in normalised screen units
    Color backgroundColor = Color::Black();
    CameraClear clearFlags = CameraClear::SolidColor;
    int depth = 0;
    bool isMain = false;
};

} // namespace zorvane::engine
