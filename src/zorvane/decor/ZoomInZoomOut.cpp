#include "zorvane/decor/ZoomInZoomOut.hpp"

namespace zorvane {

void ZoomInZoomOut::Start()
{
    StartRoutine(Breathe(), "Breathe");
}

engine::Routine ZoomInZoomOut::Breathe()
{
    for (;;) {
        StepScale();
        Owner().SetLocalScale({_currentScale, _currentScale, _currentScale});
        co_await engine::WaitSeconds{_deltaTime};
    }
}

void ZoomInZoomOut::StepScale()
{
    // In float the 0.01 steps land just short of each bound, so a half cycle is 31 steps.
    if (_upScale) {
        _currentScale += _dx;
        if (_currentScale > TargetScale) {
            _upScale = false;
            _currentScale = TargetScale;
        }
    } else {
        _currentScale -= _dx;
        if (_currentScale < InitScale) {
            _upScale = true;
            _currentScale = InitScale;
        }
    }
}

} // namespace zorvane
