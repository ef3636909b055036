/*
 * Turns the object each frame by its speed times the frame time, with the opposite sign to
 * RotateImage.
 */
#include "zorvane/decor/RotateImageReverse.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace zorvane {

void RotateImageReverse::Update()
{
    Owner().RotateLocal({0.0f, 0.0f, 1.0f}, speed * engine::Time::DeltaTime());
}

void RotateImageReverse::Reflect()
{
    engine::Registry::Define<RotateImageReverse>("RotateImageReverse").Field("speed", &RotateImageReverse::speed);
}

} // namespace zorvane
