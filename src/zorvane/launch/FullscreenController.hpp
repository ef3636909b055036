#pragma once

#include "engine/animation/Animator.hpp"
#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Slides the theme panels away and back on its animation controller, without touching any
// other panel.
class FullscreenController : public engine::Behaviour {
public:
    static FullscreenController* Instance;

    engine::Ref<engine::Animator> anim;

    ~FullscreenController() override;
    void Awake() override;

    void OpenFullScreen();
    void CloseFullScreen();

    static void Reflect();
};

// The panels' animation steered by its "Direction" parameter: forwards from where it is, or
// backwards from 0.8 of the way.
void PlayPanelsForwards(engine::Animator* anim);
void PlayPanelsBackwards(engine::Animator* anim);

} // namespace zorvane
