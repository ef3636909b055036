#pragma once

#include "engine/core/Math.hpp"

#include <vector>

namespace zorvane::engine {

struct ShakeSettings {
    float duration = 1.0f;
    float strength = 1.0f;    // largest offset, in units
    int vibrato = 10;         // direction changes per second
    float randomness = 90.0f; // degrees a new direction may turn away from straight back
    bool snapping = false;    // round the offset to whole units
    bool fadeOut = true;      // shrink the offset to 0 by the end
};

// The random path of one position shake, as an offset in the xy plane. The waypoints are
// drawn from engine::Random when the path is made, so a seeded run repeats and the path does
// not depend on the frame rate. The offset starts and ends at zero.
class ShakePath {
public:
    explicit ShakePath(const ShakeSettings& settings);

    // Without snapping the offset never exceeds strength (times the fade-out envelope):
    // every waypoint lies on that circle and the path runs straight between them.
    [[nodiscard]] Vec3 OffsetAt(double time) const;
    [[nodiscard]] double Duration() const { return m_duration; }

private:
    std::vector<Vec3> m_points;
    double m_duration;
    bool m_snapping;
    bool m_fadeOut;
};

} // namespace zorvane::engine
