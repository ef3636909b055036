#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Breathing: the object's uniform scale steps between 1.0 and 1.3 and back, for ever.
class ZoomInZoomOut : public engine::Behaviour {
public:
    static void Reflect();
    static constexpr float TargetScale = 1.3f;
    static constexpr float InitScale = 1.0f;
    static constexpr int FramesCount = 30;
    static constexpr float AnimationTimeSeconds = 0.5f;

    float _currentScale = InitScale;
    float _deltaTime = AnimationTimeSeconds / FramesCount; // wait between steps
    float _dx = (TargetScale - InitScale) / FramesCount;   // scale change per step
    bool _upScale = true;

    void Start() override;

private:
    engine::Routine Breathe();
    void StepScale();
};

} // namespace zorvane
