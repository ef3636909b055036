#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {

// Zooms an orthographic camera with the scroll wheel, easing towards a clamped target size.
class cameraZoomController : public engine::Behaviour {
public:
    static void Reflect();
    engine::Ref<engine::Camera> cam;
    float targetZoom = 0.0f; // orthographic size; taken from the camera when it first runs
    float zoomFactor = 3.0f; // size change per unit of wheel
    float zoomLerpSpeed = 10.0f;

    void Start() override;
    void Update() override;

private:
    bool m_missingCameraLogged = false;
};

} // namespace zorvane
