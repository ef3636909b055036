#pragma once

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/Widgets.hpp"
#include "platform/raster/Affine.hpp"

#include <optional>
#include <vector>

namespace zorvane::engine {

// What a point of the screen lands on: the topmost widget there (in drawing order) and the
// button, input field or slider it belongs to (the widget's own, or its nearest ancestor's).
struct UiHit {
    GameObject* object = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    Slider* slider = nullptr;
    Vec2 sliderSize;                 // the slider's rectangle, when one was hit
    platform::Affine pixelsToSlider; // frame pixels (y down) to the slider's own units
};

// Hit-tests screen-space canvases as the renderer draws them onto a width x height screen seen by
// `camera`; `pixel` counts from the bottom left. Widgets with a size (images, labels, fields) catch
// the point, so a dialog's panel covers the buttons behind it.
[[nodiscard]] UiHit HitTestUi(const Engine& engine, const Camera& camera, int width, int height, Vec2 pixel);

// Where a widget is drawn on a width x height screen seen by `camera`: the centre of its rectangle
// in screen pixels counted from the top left (as a mouse or a screenshot counts), and its size
// there. Nullopt when the object is not shown on a screen-space canvas.
struct ScreenRect {
    Vec2 centre;
    Vec2 size;
};
[[nodiscard]] std::optional<ScreenRect> ScreenRectOf(const Camera& camera, int width, int height,
                                                     const GameObject& object);

// Turns touches into what a finger does to the UI: a press and release on the same button clicks
// it, a press on an input field gives it the keyboard, a press or drag on a slider sets its value.
class UiPointer {
public:
    // Call at the start of the frame the touches belong to, on the frame loop.
    void Apply(const Engine& engine, const std::vector<Touch>& touches, int width, int height);
    // The field that typed text goes to; null when none has the keyboard.
    [[nodiscard]] InputField* Focused() const { return m_focus.Get(); }
    // Types into the focused field (its limit applies); Backspace removes the last character.
    void Type(const std::string& text);
    void Backspace();

private:
    Ref<Button> m_pressed;
    Ref<Slider> m_dragging;
    Ref<InputField> m_focus;
    Vec2 m_sliderSize;
    platform::Affine m_pixelsToSlider;
};

} // namespace zorvane::engine
