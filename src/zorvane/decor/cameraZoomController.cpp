/*
 * Eases a camera's orthographic size towards a target that the scroll wheel moves. The target
 * starts at the camera's own size, so nothing jumps when the scene begins. A missing camera is
 * logged once, not every frame.
 */
#include "zorvane/decor/cameraZoomController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>

namespace zorvane {
namespace {

constexpr float kMinZoom = 4.5f;
constexpr float kMaxZoom = 8.0f;

} // namespace

void cameraZoomController::Start()
{
    if (!cam) {
        engine::Debug::Log("cameraZoomController: no camera on '" + Owner().name + "'");
        // Stops Update from logging the same missing camera again.
        m_missingCameraLogged = true;
        return;
    }
    targetZoom = cam->orthographicSize;
}

void cameraZoomController::Update()
{
    if (!cam) {
        if (!m_missingCameraLogged) engine::Debug::Log("cameraZoomController: camera gone on '" + Owner().name + "'");
        m_missingCameraLogged = true;
        return;
    }
    // Scrolling up lowers the size, which zooms in. From 5 with a wheel value of 1 and factor 3
    // the target would be 2 and is held at 4.5.
    targetZoom = std::clamp(targetZoom - engine::Input::ScrollWheel() * zoomFactor, kMinZoom, kMaxZoom);
    // Covers a share of the remaining distance each frame: 0.02 s at speed 10 moves a fifth of the
    // way.
    cam->orthographicSize = engine::Lerp(cam->orthographicSize, targetZoom, engine::Time::DeltaTime() * zoomLerpSpeed);
}

void cameraZoomController::Reflect()
{
    engine::Registry::Define<cameraZoomController>("cameraZoomController")
        .Field("cam", &cameraZoomController::cam)
        .Field("targetZoom", &cameraZoomController::targetZoom)
        .Field("zoomFactor", &cameraZoomController::zoomFactor)
        .Field("zoomLerpSpeed", &cameraZoomController::zoomLerpSpeed);
}

} // namespace zorvane
