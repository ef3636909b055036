/*
 * Swings an object between two rotations worked out at start, using a sine of the running time as
 * the blend weight. It also registers the two concrete pendulums, which take their fields from the
 * shared base.
 */
#include "zorvane/decor/Pendulum.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "zorvane/decor/PendulumLeft.hpp"
#include "zorvane/decor/PendulumRight.hpp"

#include <cmath>

namespace zorvane {

void Pendulum::Start()
{
    qStart = engine::Quat::AngleAxis(angle, {0.0f, 0.0f, 1.0f});
    qEnd = engine::Quat::AngleAxis(-angle, {0.0f, 0.0f, 1.0f});
}

void Pendulum::Update()
{
    // Weight 0.5 at time 0: it hangs straight between the two ends.
    const float weight = (std::sin(engine::Time::TimeSinceStart() * speed) + 1.0f) * 0.5f;
    // Swapping the ends is the whole difference between the kinds. At weight 1 with angle 40, one
    // that goes towards plus first stands at +40 degrees, the other at -40.
    Owner().SetRotation(TowardsPlusFirst() ? engine::Nlerp(qEnd, qStart, weight) : engine::Nlerp(qStart, qEnd, weight));
}

void Pendulum::Reflect()
{
    engine::Registry::Define<Pendulum>("Pendulum")
        .Field("angle", &Pendulum::angle)
        .Field("speed", &Pendulum::speed)
        .Field("qStart", &Pendulum::qStart)
        .Field("qEnd", &Pendulum::qEnd);
}

void PendulumLeft::Reflect()
{
    engine::Registry::Define<PendulumLeft>("PendulumLeft").Base<Pendulum>();
}

void PendulumRight::Reflect()
{
    engine::Registry::Define<PendulumRight>("PendulumRight").Base<Pendulum>();
}

} // namespace zorvane
