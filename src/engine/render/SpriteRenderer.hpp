#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Sprite.hpp"

namespace zorvane::engine {

// A sprite in world space: its rectangle is sprite.rect / pixelsPerUnit world units, placed
// at the sprite's pivot on the object's transform, tinted by `color`. World objects draw in
// ascending sortingOrder, ties in hierarchy order.
class SpriteRenderer final : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    int sortingOrder = 0;
};

// Registers SpriteRenderer (fields sprite, color, sortingOrder) for scene files.
void RegisterRenderTypes();

} // namespace zorvane::engine
