/*
 * Plain settings for a canvas: how it is rendered, screen-space overlay by default, and its
 * sorting order.
 */
#pragma once

#include "engine/core/Component.hpp"

namespace zorvane::engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
public:
    static void Reflect();
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
};

} // namespace zorvane::engine
