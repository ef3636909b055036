#pragma once

#include "engine/core/Math.hpp"

namespace zorvane {

// The phone's screen in pixels, as the host's launch gives it ("width", "height"); the
// 720 x 1280 the layout is made for when the launch does not say.
[[nodiscard]] engine::Vec2 ScreenSize();

} // namespace zorvane
