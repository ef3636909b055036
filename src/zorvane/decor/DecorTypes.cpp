#include "zorvane/decor/DecorTypes.hpp"

#include "engine/core/Registry.hpp"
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
namespace {

void DefinePendulums()
{
    engine::Registry::Define<Pendulum>("Pendulum")
        .Field("angle", &Pendulum::angle)
        .Field("speed", &Pendulum::speed)
        .Field("qStart", &Pendulum::qStart)
        .Field("qEnd", &Pendulum::qEnd);
    engine::Registry::Define<PendulumLeft>("PendulumLeft").Base<Pendulum>();
    engine::Registry::Define<PendulumRight>("PendulumRight").Base<Pendulum>();
}

} // namespace

void RegisterDecorTypes()
{
    using engine::Registry;
    Registry::Define<DiskRoation>("DiskRoation");
    Registry::Define<RotateImage>("RotateImage").Field("speed", &RotateImage::speed);
    Registry::Define<RotateImageReverse>("RotateImageReverse").Field("speed", &RotateImageReverse::speed);
    DefinePendulums();
    Registry::Define<BackForthMove>("BackForthMove")
        .Field("pos1", &BackForthMove::pos1)
        .Field("pos2", &BackForthMove::pos2)
        .Field("speed", &BackForthMove::speed)
        .Field("isReverse", &BackForthMove::isReverse)
        .Field("valueofX", &BackForthMove::valueofX)
        .Field("valueofY", &BackForthMove::valueofY)
        .Field("valueofZ", &BackForthMove::valueofZ);
    Registry::Define<ZoomInZoomOut>("ZoomInZoomOut")
        .Field("_currentScale", &ZoomInZoomOut::_currentScale)
        .Field("_deltaTime", &ZoomInZoomOut::_deltaTime)
        .Field("_dx", &ZoomInZoomOut::_dx)
        .Field("_upScale", &ZoomInZoomOut::_upScale);
    Registry::Define<Blink>("Blink").Field("number", &Blink::number);
    Registry::Define<ZoomInZoomOutColor>("ZoomInZoomOutColor")
        .Field("addImage", &ZoomInZoomOutColor::addImage)
        .Field("particles", &ZoomInZoomOutColor::particles)
        .Field("effects", &ZoomInZoomOutColor::effects)
        .Field("intoSlide", &ZoomInZoomOutColor::intoSlide)
        .Field("text", &ZoomInZoomOutColor::text);
    Registry::Define<cameraZoomController>("cameraZoomController")
        .Field("cam", &cameraZoomController::cam)
        .Field("targetZoom", &cameraZoomController::targetZoom)
        .Field("zoomFactor", &cameraZoomController::zoomFactor)
        .Field("zoomLerpSpeed", &cameraZoomController::zoomLerpSpeed);
    Registry::Define<ChangeTextColor>("ChangeTextColor")
        .Field("textChild", &ChangeTextColor::textChild)
        .Field("textLabel", &ChangeTextColor::textLabel)
        .Field("textChildName", &ChangeTextColor::textChildName)
        .Op("ChangeColorToYellow", &ChangeTextColor::ChangeColorToYellow)
        .Op("ChangeColorToWhite", &ChangeTextColor::ChangeColorToWhite)
        .Op("ChangeColor", &ChangeTextColor::ChangeColor);
}

} // namespace zorvane
