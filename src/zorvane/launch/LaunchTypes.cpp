/*
 * Gathers the Reflect calls of the launch behaviours in one place; a new behaviour here needs its
 * own line before scenes can name it.
 */
#include "zorvane/launch/LaunchTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/launch/BackButtonHandler.hpp"
#include "zorvane/launch/CameraResolution.hpp"
#include "zorvane/launch/FullscreenController.hpp"
#include "zorvane/launch/SetResolution.hpp"
#include "zorvane/launch/SwipeDetector.hpp"

namespace zorvane {

void RegisterLaunchTypes()
{
    SetResolution::Reflect();
    CameraResolution::Reflect();
    SwipeDetector::Reflect();
    FullscreenController::Reflect();
    BackButtonHandler::Reflect();
}

} // namespace zorvane
