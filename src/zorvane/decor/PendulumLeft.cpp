#include "zorvane/decor/PendulumLeft.hpp"

#include "engine/core/Time.hpp"

#include <cmath>

namespace zorvane {

void PendulumLeft::Start()
{
    qStart = engine::Quat::AngleAxis(angle, {0.0f, 0.0f, 1.0f});
    qEnd = engine::Quat::AngleAxis(-angle, {0.0f, 0.0f, 1.0f});
}

void PendulumLeft::Update()
{
    // Weight 0.5 at time 0: it hangs straight between the two ends.
    const float weight = (std::sin(engine::Time::TimeSinceStart() * speed) + 1.0f) * 0.5f;
    Owner().SetRotation(engine::Nlerp(qEnd, qStart, weight));
}

} // namespace zorvane
