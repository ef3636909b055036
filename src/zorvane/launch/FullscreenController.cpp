/*
 * Plays the panels' current animation state forwards or backwards by setting its "Direction"
 * parameter before calling Play. The two free functions do the work and accept a null animator, in
 * which case they only log; the behaviour's methods just pass them its own.
 */
#include "zorvane/launch/FullscreenController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

FullscreenController* FullscreenController::Instance = nullptr;

void PlayPanelsForwards(engine::Animator* anim)
{
    if (anim) {
        anim->SetFloat("Direction", 1.0f);
        anim->Play(anim->CurrentStateName());
    }
    engine::Debug::Log("open Clicked");
}

void PlayPanelsBackwards(engine::Animator* anim)
{
    if (anim) {
        anim->SetFloat("Direction", -1.0f);
        // Running backwards needs a start point past the beginning, so playback enters at 0.8 and
        // moves towards 0.
        anim->Play(anim->CurrentStateName(), -1, 0.8f);
    }
    engine::Debug::Log("close Clicked");
}

FullscreenController::~FullscreenController()
{
    if (Instance == this) Instance = nullptr;
}

void FullscreenController::Awake()
{
    Instance = this;
}

void FullscreenController::OpenFullScreen()
{
    PlayPanelsForwards(anim.Get());
}

void FullscreenController::CloseFullScreen()
{
    PlayPanelsBackwards(anim.Get());
}

void FullscreenController::Reflect()
{
    engine::Registry::Define<FullscreenController>("FullscreenController")
        .Field("anim", &FullscreenController::anim)
        .Op("OpenFullScreen", &FullscreenController::OpenFullScreen)
        .Op("CloseFullScreen", &FullscreenController::CloseFullScreen);
}

} // namespace zorvane
