/*
 * Converts between Euler angles in degrees and quaternions, both ways in the same y * x * z
 * composition.
 */
#include "engine/core/Math.hpp"

namespace zorvane::engine {

Quat Quat::FromEuler(Vec3 degrees)
{
    const Quat qx = AngleAxis(degrees.x, {1.0f, 0.0f, 0.0f});
    const Quat qy = AngleAxis(degrees.y, {0.0f, 1.0f, 0.0f});
    const Quat qz = AngleAxis(degrees.z, {0.0f, 0.0f, 1.0f});
    // The rightmost factor turns first: with y = 90 and z = 90, (1, 0, 0) goes to (0, 1, 0) and
    // stays there.
    return (qy * qx * qz).Normalized();
}

Vec3 Quat::ToEuler() const
{
    // Inverse of FromEuler's y * x * z composition.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Near x = ±90 the y and z turns share an axis, so z stays 0 and y takes both: (90, 30,
        // 10) reads back as (90, 20, 0).
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {ex / kDegToRad, ey / kDegToRad, ez / kDegToRad};
}

} // namespace zorvane::engine
