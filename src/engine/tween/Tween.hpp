#pragma once

#include "engine/core/Math.hpp"
#include "engine/tween/SequenceHandle.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace zorvane::engine {

class GameObject;
class Image;
class Object;
class RichText;
class TweenManager;

// Makers for the tweens behaviours use. Each tweens from the value at its first update,
// with the default easing (OutQuad), and dies with the thing it animates. They use the
// current engine's manager unless handed another.
class Tween {
public:
    [[nodiscard]] static TweenManager& Manager(); // needs a current engine

    static TweenHandle FadeTo(Image& image, float alpha, float duration, TweenManager& manager = Manager());
    static TweenHandle FadeTo(RichText& text, float alpha, float duration, TweenManager& manager = Manager());
    static TweenHandle ColorTo(Image& image, Color color, float duration, TweenManager& manager = Manager());
    static TweenHandle ColorTo(RichText& text, Color color, float duration, TweenManager& manager = Manager());
    static TweenHandle ScaleTo(GameObject& object, float scale, float duration, TweenManager& manager = Manager());
    static TweenHandle ScaleTo(GameObject& object, Vec3 scale, float duration, TweenManager& manager = Manager());
    static TweenHandle LocalMoveTo(GameObject& object, Vec3 position, float duration,
                                   TweenManager& manager = Manager());
    // A relative shake of the local position in the xy plane: strength in units, vibrato in
    // direction changes per second, randomness in degrees, snapping rounds the offset to
    // whole units, fadeOut shrinks it to 0 by the end. The path comes from engine::Random.
    static TweenHandle ShakePosition(GameObject& object, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                                     TweenManager& manager = Manager());
    // The owner (usually the building behaviour) bounds the sequence's life and its callbacks'.
    static SequenceHandle NewSequence(Object& owner, TweenManager& manager = Manager());
};

} // namespace zorvane::engine
