/*
 * Applies a sampled curve value to one property of a game object. Position and scale are read
 * whole, changed on one axis and written back, so the other axes keep their values. Rotation,
 * alpha and the active flag return from inside the switch and skip that write-back.
 */
#include "engine/animation/CurveWriter.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane::engine {
namespace {

template <class Widget>
int SetAlpha(const GameObject& target, float alpha)
{
    int count = 0;
    for (Widget* widget : target.GetComponents<Widget>()) {
        widget->color.a = alpha;
        ++count;
    }
    return count;
}

bool WriteAlpha(const GameObject& target, float alpha)
{
    // Summed with + rather than joined with ||, which would stop at the first widget type found
    // and leave the others at their old alpha.
    return SetAlpha<Image>(target, alpha) + SetAlpha<RichText>(target, alpha) + SetAlpha<Label>(target, alpha) > 0;
}

} // namespace

bool WriteCurveValue(GameObject& target, CurveProperty property, float value)
{
    Vec3 position = target.LocalPosition();
    Vec3 scale = target.LocalScale();
    switch (property) {
    case CurveProperty::PositionX: position.x = value; break;
    case CurveProperty::PositionY: position.y = value; break;
    case CurveProperty::PositionZ: position.z = value; break;
    case CurveProperty::ScaleX: scale.x = value; break;
    case CurveProperty::ScaleY: scale.y = value; break;
    case CurveProperty::ScaleZ: scale.z = value; break;
    case CurveProperty::RotationZ: target.SetLocalRotation(Quat::FromEulerZ(value)); return true;
    case CurveProperty::Alpha: return WriteAlpha(target, value);
    // A step: an active curve switches the flag where it crosses one half.
    case CurveProperty::Active: target.SetActive(value > 0.5f); return true;
    }
    target.SetLocalPosition(position);
    target.SetLocalScale(scale);
    return true;
}

} // namespace zorvane::engine
