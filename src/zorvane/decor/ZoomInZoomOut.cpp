/*
 * Runs an endless routine that moves a scale value one step, applies it to all three axes and
 * waits. The direction flag flips at each bound.
 */
#include "zorvane/decor/ZoomInZoomOut.hpp"

#include "engine/core/Registry.hpp"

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
        // The test is strict, so a value just short of the bound takes one more step, overshoots
        // and is set back to exactly 1.3. This keeps rounding errors from building up over the
        // cycles.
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

void ZoomInZoomOut::Reflect()
{
    engine::Registry::Define<ZoomInZoomOut>("ZoomInZoomOut")
        .Field("_currentScale", &ZoomInZoomOut::_currentScale)
        .Field("_deltaTime", &ZoomInZoomOut::_deltaTime)
        .Field("_dx", &ZoomInZoomOut::_dx)
        .Field("_upScale", &ZoomInZoomOut::_upScale);
}

} // namespace zorvane
