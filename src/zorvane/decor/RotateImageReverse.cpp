#include "zorvane/decor/RotateImageReverse.hpp"

#include "engine/core/Time.hpp"

namespace zorvane {

void RotateImageReverse::Update()
{
    Owner().RotateLocal({0.0f, 0.0f, 1.0f}, speed * engine::Time::DeltaTime());
}

} // namespace zorvane
