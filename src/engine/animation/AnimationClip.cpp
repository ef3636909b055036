/*
 * Maps property names from clip data to curve properties and samples a keyed curve at a given
 * time. The sampling bisects the keys, so it depends on them already being sorted by time.
 */
#include "engine/animation/AnimationClip.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zorvane::engine {

std::optional<CurveProperty> ParseCurveProperty(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, CurveProperty>, 9> kNames{{
        {"position.x", CurveProperty::PositionX},
        {"position.y", CurveProperty::PositionY},
        {"position.z", CurveProperty::PositionZ},
        {"scale.x", CurveProperty::ScaleX},
        {"scale.y", CurveProperty::ScaleY},
        {"scale.z", CurveProperty::ScaleZ},
        {"rotation.z", CurveProperty::RotationZ},
        {"alpha", CurveProperty::Alpha},
        {"active", CurveProperty::Active},
    }};
    for (const auto& [text, property] : kNames)
        if (text == name) return property;
    return std::nullopt;
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    // The first key later than `time`; among keys of equal time the last one wins.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
    if (next == keys.end()) return keys.back().value;
    // The early returns leave a.time <= time < b.time, so both keys exist and the divisor is above
    // zero. With keys (1, 10) and (3, 20), time 1.5 gives 10 + 10 * 0.25 = 12.5.
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

} // namespace zorvane::engine
