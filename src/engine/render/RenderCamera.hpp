#pragma once

#include "engine/core/Engine.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/raster/RgbaImage.hpp"

namespace zorvane::engine {

// One frame of what the camera sees at the engine's current state, width x height pixels,
// straight RGBA8 (as WritePng takes it). For repeated frames keep a SceneRenderer instead.
[[nodiscard]] platform::RgbaImage RenderCamera(const Engine& engine, const Camera& camera, int width, int height);
// The same in the current engine.
[[nodiscard]] platform::RgbaImage RenderCamera(const Camera& camera, int width, int height);

// The camera marked main on an active object, else the first enabled camera on an active
// object, in hierarchy order; null when there is none.
[[nodiscard]] const Camera* FindMainCamera(const Engine& engine);

} // namespace zorvane::engine
