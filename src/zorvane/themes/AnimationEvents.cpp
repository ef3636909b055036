/*
 * Handles the events that intro clips fire while they play. Two of the handlers act only on every
 * other call, each with its own flag, and OnEnable sets both flags back so that a new showing
 * starts from a known state. The two closing handlers hide an intro and then, during a save,
 * restart the slideshow through SavingController.
 */
#include "zorvane/themes/AnimationEvents.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/export/SavingController.hpp"
#include "zorvane/themes/IntroController.hpp"

namespace zorvane {
namespace {

constexpr float kBackgroundFadeSeconds = 0.5f;

// During a save the end of the intro restarts the slideshow behind it.
void RestartSlideshowIfSaving()
{
    SavingController* saving = SavingController::Instance;
    if (!saving) {
        engine::Debug::Log("AnimationEvents: no SavingController");
        return;
    }
    if (saving->saveStart) saving->StartFadeInFadeOut();
}

} // namespace

void AnimationEvents::OnEnable()
{
    FirstTime = true;
    FirstTime1 = true;
}

// Acts on the odd calls after OnEnable: the first shows the style object, the second only resets
// the flag, the third shows it again.
void AnimationEvents::EnableStyle1Text(const std::string&)
{
    if (!FirstTime) {
        FirstTime = true;
        return;
    }
    FirstTime = false;
    SetActiveRef(style, true, "AnimationEvents", "style");
    engine::Debug::Log("enable");
}

// Opposite in phase to EnableStyle1Text: the first call after OnEnable is only noted, and the
// second closes the theme. A missing background or NeonTheme is logged and does not keep the
// slideshow from restarting.
void AnimationEvents::ClosingNeonTheme()
{
    if (FirstTime1) {
        FirstTime1 = false;
        return;
    }
    FirstTime1 = true;
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* background = engine.FindActive("IntroBG");
    engine::Image* image = background ? background->GetComponent<engine::Image>() : nullptr;
    if (image) {
        engine::Tween::NewSequence(*image)
            .Append(engine::Tween::FadeTo(*image, 0.0f, kBackgroundFadeSeconds))
            .Join(engine::Tween::FadeTo(*image, 1.0f, kBackgroundFadeSeconds));
    } else {
        engine::Debug::Log("AnimationEvents: no active IntroBG with an image");
    }
    if (engine::GameObject* neon = engine.FindActive("NeonTheme")) neon->SetActive(false);
    else engine::Debug::Log("AnimationEvents: no active NeonTheme");
    engine::Debug::Log("close");
    RestartSlideshowIfSaving();
}

// Hiding the object first is what makes showing it again a new showing. In the intro scene it
// comes straight back and its clip plays from the start, so the preview repeats; with the edit
// screen in front, or without an IntroController, it stays hidden.
void AnimationEvents::ClosingTheme()
{
    engine::Debug::Log("Closing Object6");
    Owner().SetActive(false);
    RestartSlideshowIfSaving();
    const IntroController* intro = IntroController::Instance;
    if (!intro) {
        engine::Debug::Log("AnimationEvents: no IntroController");
        return;
    }
    if (!intro->EditScreenInFront()) Owner().SetActive(true);
}

void AnimationEvents::Reflect()
{
    engine::Registry::Define<AnimationEvents>("AnimationEvents")
        .Field("FirstTime", &AnimationEvents::FirstTime)
        .Field("FirstTime1", &AnimationEvents::FirstTime1)
        .Field("style", &AnimationEvents::style)
        .Op("EnableStyle1Text", &AnimationEvents::EnableStyle1Text)
        .Op("ClosingNeonTheme", &AnimationEvents::ClosingNeonTheme)
        .Op("ClosingTheme", &AnimationEvents::ClosingTheme);
}

} // namespace zorvane
