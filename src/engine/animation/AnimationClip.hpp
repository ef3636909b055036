#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::engine {

// What a curve drives on its target object. RotationZ sets the whole rotation to one about the
// forward axis; Alpha is the colour alpha of the object's Image, RichText or Label widgets.
enum class CurveProperty { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, RotationZ, Alpha, Active };

// "position.x", "scale.y", "rotation.z", "alpha", "active"; nullopt for anything else.
[[nodiscard]] std::optional<CurveProperty> ParseCurveProperty(std::string_view name);

struct AnimationKey {
    float time = 0.0f;
    float value = 0.0f;
};

// One property of the animator's object or of a descendant ("" = the animator's own object).
struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::PositionX;
    std::vector<AnimationKey> keys; // sorted by time; equal times make a step

    // Linear between keys, held before the first and after the last; 0 without keys.
    [[nodiscard]] float Evaluate(float time) const;
};

// Calls an operation on the animator's own object when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    std::optional<std::string> text; // no argument when unset
};

struct AnimationClip {
    float length = 0.0f;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events; // sorted by time
};

} // namespace zorvane::engine
