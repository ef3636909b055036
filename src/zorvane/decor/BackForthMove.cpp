#include "zorvane/decor/BackForthMove.hpp"

#include "engine/core/Time.hpp"

#include <cmath>

namespace zorvane {

void BackForthMove::Start()
{
    pos1 = Owner().LocalPosition();
    const engine::Vec3 travel{valueofX, valueofY, valueofZ};
    pos2 = isReverse ? pos1 - travel : pos1 + travel;
}

void BackForthMove::Update()
{
    // Half-way at time 0, heading for pos2.
    const float weight = (std::sin(speed * engine::Time::TimeSinceStart()) + 1.0f) * 0.5f;
    Owner().SetLocalPosition(engine::Lerp(pos1, pos2, weight));
}

} // namespace zorvane
