#pragma once

// Every UI widget; the renderer draws them as data, sizes in canvas units.
#include "engine/ui/Button.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Slider.hpp"

namespace zorvane::engine {

void RegisterWidgetTypes();

} // namespace zorvane::engine
