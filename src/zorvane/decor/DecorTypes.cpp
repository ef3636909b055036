/*
 * Registers the decor behaviours in one call, each through its own Reflect. The order is free
 * except for the pendulums, whose shared base must come first.
 */
#include "zorvane/decor/DecorTypes.hpp"

#include "zorvane/decor/BackForthMove.hpp"
#include "zorvane/decor/Blink.hpp"
#include "zorvane/decor/ChangeTextColor.hpp"
#include "zorvane/decor/DiskRoation.hpp"
#include "zorvane/decor/PendulumLeft.hpp"
#include "zorvane/decor/PendulumRight.hpp"
#include "zorvane/decor/RotateImage.hpp"
#include "zorvane/decor/RotateImageReverse.hpp"
#include "zorvane/decor/ZoomInZoomOut.hpp"
#include "zorvane/decor/ZoomInZoomOutColor.hpp"
#include "zorvane/decor/cameraZoomController.hpp"

namespace zorvane {

// A behaviour left out of this list is not registered here, so a new one needs both its include
// and a line below.
void RegisterDecorTypes()
{
    DiskRoation::Reflect();
    RotateImage::Reflect();
    RotateImageReverse::Reflect();
    Pendulum::Reflect(); // before the kinds, which inherit its fields
    PendulumLeft::Reflect();
    PendulumRight::Reflect();
    BackForthMove::Reflect();
    ZoomInZoomOut::Reflect();
    Blink::Reflect();
    ZoomInZoomOutColor::Reflect();
    cameraZoomController::Reflect();
    ChangeTextColor::Reflect();
}

} // namespace zorvane
