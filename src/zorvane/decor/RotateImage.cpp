/*
 * Turns the object each frame by its speed times the frame time, negated; a negative speed
 * reverses the spin.
 */
#include "zorvane/decor/RotateImage.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace zorvane {

void RotateImage::Update()
{
    Owner().RotateLocal({0.0f, 0.0f, 1.0f}, -speed * engine::Time::DeltaTime());
}

void RotateImage::Reflect()
{
    engine::Registry::Define<RotateImage>("RotateImage").Field("speed", &RotateImage::speed);
}

} // namespace zorvane
