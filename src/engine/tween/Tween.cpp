/*
 * Turns requests to fade, colour, scale, move or shake into getter and setter pairs, or shake
 * settings, for a TweenManager. Nothing is animated here: the manager calls the closures during
 * its updates, and the returned handle controls the tween.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane::engine {
namespace {

// The closures hold a plain reference to the widget. The manager tests the target passed alongside
// them before it calls either, so the target must be the same object the closures touch.
template <class Widget>
TweenHandle FadeWidget(Widget& widget, float alpha, float duration, TweenManager& manager)
{
    return manager.To(
        widget, [&widget] { return widget.color.a; }, [&widget](float a) { widget.color.a = a; }, alpha, duration);
}

// Writes alpha as well as the colour channels, so with a fade running on the same widget, the
// tween updated later in the frame decides the alpha.
template <class Widget>
TweenHandle ColorWidget(Widget& widget, Color color, float duration, TweenManager& manager)
{
    return manager.To(
        widget, [&widget] { return widget.color; }, [&widget](Color c) { widget.color = c; }, color, duration);
}

} // namespace

// As a default argument this runs only for calls that name no manager; passing one removes the
// need for a current engine.
TweenManager& Tween::Manager()
{
    return Engine::Current().Tweens();
}

TweenHandle Tween::FadeTo(Image& image, float alpha, float duration, TweenManager& manager)
{
    return FadeWidget(image, alpha, duration, manager);
}

TweenHandle Tween::FadeTo(RichText& text, float alpha, float duration, TweenManager& manager)
{
    return FadeWidget(text, alpha, duration, manager);
}

TweenHandle Tween::ColorTo(Image& image, Color color, float duration, TweenManager& manager)
{
    return ColorWidget(image, color, duration, manager);
}

TweenHandle Tween::ColorTo(RichText& text, Color color, float duration, TweenManager& manager)
{
    return ColorWidget(text, color, duration, manager);
}

TweenHandle Tween::ScaleTo(GameObject& object, float scale, float duration, TweenManager& manager)
{
    return ScaleTo(object, Vec3{scale, scale, scale}, duration, manager);
}

TweenHandle Tween::ScaleTo(GameObject& object, Vec3 scale, float duration, TweenManager& manager)
{
    return manager.To(
        object, [&object] { return object.LocalScale(); }, [&object](Vec3 s) { object.SetLocalScale(s); }, scale,
        duration);
}

TweenHandle Tween::LocalMoveTo(GameObject& object, Vec3 position, float duration, TweenManager& manager)
{
    return manager.To(
        object, [&object] { return object.LocalPosition(); }, [&object](Vec3 p) { object.SetLocalPosition(p); },
        position, duration);
}

TweenHandle Tween::ShakePosition(GameObject& object, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut, TweenManager& manager)
{
    // The braces fill ShakeSettings by position, so this order must match its fields; swapped
    // bools would still compile.
    return manager.Shake(object, {duration, strength, vibrato, randomness, snapping, fadeOut});
}

// The sequence is already playing, so fill it before its first update: an empty one has duration 0
// and completes there.
SequenceHandle Tween::NewSequence(Object& owner, TweenManager& manager)
{
    return manager.NewSequence(owner);
}

} // namespace zorvane::engine
