#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/tween/TweenHandle.hpp"

namespace zorvane {

// Random blinking: the image on its object fades out and in, each fade of a fresh random length.
class Blink : public engine::Behaviour {
public:
    static void Reflect();
    float number = 0.0f; // the duration of the current fade, in seconds

    void Start() override;
    void OnDisable() override;

private:
    // Draws a new duration and fades to `alpha`; when done, fades the other way.
    void FadeStep(float alpha);

    engine::TweenHandle m_fade;
};

} // namespace zorvane
