/*
 * Plain data for drawing a sprite; by default it is untinted, completely filled and 100 units on
 * each side.
 */
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Sprite.hpp"

namespace zorvane::engine {

class Image final : public Component {
public:
    static void Reflect();
    SpritePtr sprite;
    Color color = Color::White();
    float fillAmount = 1.0f; // horizontal fill from the left, 0..1
    Vec2 size{100.0f, 100.0f};
    bool preserveAspect = false;
};

} // namespace zorvane::engine
