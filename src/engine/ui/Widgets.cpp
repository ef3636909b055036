/*
 * Runs the Reflect() of the widget types one after another, so one call registers them all.
 */
#include "engine/ui/Widgets.hpp"

namespace zorvane::engine {

void RegisterWidgetTypes()
{
    Image::Reflect();
    RichText::Reflect();
    Label::Reflect();
    InputField::Reflect();
    Slider::Reflect();
    RectMask2D::Reflect();
    Button::Reflect();
    Canvas::Reflect();
    CanvasScaler::Reflect();
    Camera::Reflect();
}

} // namespace zorvane::engine
