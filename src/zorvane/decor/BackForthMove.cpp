/*
 * Fixes two end points when it starts, then places the object between them each frame by a sine of
 * the running time.
 */
#include "zorvane/decor/BackForthMove.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

#include <cmath>

namespace zorvane {

void BackForthMove::Start()
{
    // Both ends are overwritten here, whatever the scene stored in them. Starting at x = 5 with
    // valueofX = 2, pos2 is at 7, or at 3 when reversed.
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

void BackForthMove::Reflect()
{
    engine::Registry::Define<BackForthMove>("BackForthMove")
        .Field("pos1", &BackForthMove::pos1)
        .Field("pos2", &BackForthMove::pos2)
        .Field("speed", &BackForthMove::speed)
        .Field("isReverse", &BackForthMove::isReverse)
        .Field("valueofX", &BackForthMove::valueofX)
        .Field("valueofY", &BackForthMove::valueofY)
        .Field("valueofZ", &BackForthMove::valueofZ);
}

} // namespace zorvane
