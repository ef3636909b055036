/*
 * Turns the object by a fixed rate each frame, scaled by the frame time.
 */
#include "zorvane/decor/DiskRoation.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace zorvane {
namespace {

constexpr float kDegreesPerSecond = -180.0f;

} // namespace

void DiskRoation::Update()
{
    engine::GameObject& self = Owner();
    // Taken from the current rotation, so the axis follows an object that is tilted. A frame of
    // 0.02 s turns it by -3.6 degrees.
    const engine::Vec3 forward = self.Rotation() * engine::Vec3{0.0f, 0.0f, 1.0f};
    self.RotateAround(self.Position(), forward, kDegreesPerSecond * engine::Time::DeltaTime());
}

void DiskRoation::Reflect()
{
    engine::Registry::Define<DiskRoation>("DiskRoation");
}

} // namespace zorvane
