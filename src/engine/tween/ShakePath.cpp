/*
 * Draws a ring of random waypoints once, then answers offsets by straight interpolation between
 * neighbours, so reading the path uses no randomness. Fade-out scales the result before snapping
 * rounds it.
 */
#include "engine/tween/ShakePath.hpp"

#include "engine/core/Random.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {

ShakePath::ShakePath(const ShakeSettings& settings)
    : m_duration(std::max(0.0f, settings.duration)),
      m_snapping(settings.snapping),
      m_fadeOut(settings.fadeOut)
{
    // 0.5 s at vibrato 10 gives 5 turns, hence 7 points with the two zero ends, and 6 segments.
    const int turns = std::max(1, static_cast<int>(std::lround(m_duration * std::max(0, settings.vibrato))));
    const float spread = std::clamp(settings.randomness, 0.0f, 180.0f);
    const float strength = std::max(0.0f, settings.strength);
    m_points.reserve(static_cast<size_t>(turns) + 2);
    m_points.push_back({});
    float degrees = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < turns; ++i) {
        // With a spread of 90, a heading of 30 degrees is followed by one between 120 and 300.
        if (i > 0) degrees += 180.0f + Random::Range(-spread, spread);
        const float radians = degrees * kDegToRad;
        m_points.push_back({std::cos(radians) * strength, std::sin(radians) * strength, 0.0f});
    }
    m_points.push_back({});
}

Vec3 ShakePath::OffsetAt(double time) const
{
    // A zero duration reads as finished, which avoids the division.
    const double fraction = m_duration > 0.0 ? std::clamp(time / m_duration, 0.0, 1.0) : 1.0;
    const size_t segments = m_points.size() - 1;
    const double along = fraction * static_cast<double>(segments);
    // At fraction 1 the index would be the last point, which has no successor; staying on the last
    // segment makes within 1.
    const size_t index = std::min(static_cast<size_t>(along), segments - 1);
    const float within = static_cast<float>(along - static_cast<double>(index));
    Vec3 offset = LerpUnclamped(m_points[index], m_points[index + 1], within);
    if (m_fadeOut) offset = offset * static_cast<float>(1.0 - fraction);
    if (m_snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    return offset;
}

} // namespace zorvane::engine
