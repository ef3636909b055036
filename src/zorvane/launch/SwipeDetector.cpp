/*
 * Logs the direction of finger swipes, and shows or hides the panels around the theme view. Update
 * turns touches into a start point and a latest point, and CheckSwipe compares the two; its result
 * goes to the log and does not move the panels. Those react to the public operations, where
 * UpDownClick alternates between closing and opening by the isFull flag. Start has to run before
 * the panels are played, because it fetches the animator they use.
 */
#include "zorvane/launch/SwipeDetector.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/launch/FullscreenController.hpp"

#include <cmath>

namespace zorvane {

using engine::Debug;

SwipeDetector* SwipeDetector::Instance = nullptr;

SwipeDetector::~SwipeDetector()
{
    // A newer detector may have taken the slot in its own Awake, so only the current holder clears
    // it.
    if (Instance == this) Instance = nullptr;
}

void SwipeDetector::Awake()
{
    Instance = this;
}

void SwipeDetector::Start()
{
    anim = themesUi ? themesUi->GetComponent<engine::Animator>() : nullptr;
}

void SwipeDetector::Update()
{
    for (const engine::Touch& touch : engine::Input::Touches()) {
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            fingerUp = touch.position;
            fingerDown = touch.position;
            break;
        case engine::TouchPhase::Moved:
            // This break leaves the switch, not the loop, so the remaining touches are still
            // handled.
            if (detectSwipeOnlyAfterRelease) break;
            fingerDown = touch.position;
            CheckSwipe();
            break;
        case engine::TouchPhase::Ended:
            fingerDown = touch.position;
            CheckSwipe();
            break;
        case engine::TouchPhase::Stationary: break;
        }
    }
}

// The longer axis decides, and it must exceed the threshold. From (100, 100) to (110, 125) the
// distances are 25 vertical and 10 horizontal, so with the default of 20 it logs "Swipe UP". An
// exact diagonal matches neither branch.
void SwipeDetector::CheckSwipe()
{
    const float vertical = std::fabs(fingerDown.y - fingerUp.y);
    const float horizontal = std::fabs(fingerDown.x - fingerUp.x);
    if (vertical > SWIPE_THRESHOLD && vertical > horizontal) {
        Debug::Log(fingerDown.y > fingerUp.y ? "Swipe UP" : "Swipe Down");
        // The start point catches up with the finger, so a long drag reports again only after
        // another stretch above the threshold.
        fingerUp = fingerDown;
    } else if (horizontal > SWIPE_THRESHOLD && horizontal > vertical) {
        Debug::Log(fingerDown.x > fingerUp.x ? "Swipe Right" : "Swipe Left");
        fingerUp = fingerDown;
    }
}

// isFull starts false, so the first click closes and the second opens. Calling either operation
// directly leaves the flag as it was.
void SwipeDetector::UpDownClick()
{
    if (isFull) {
        isFull = false;
        OpenFullScreen();
    } else {
        isFull = true;
        CloseFullScreen();
    }
}

void SwipeDetector::OpenFullScreen()
{
    PlayPanelsForwards(anim.Get());
}

void SwipeDetector::CloseFullScreen()
{
    HideBottomPanels();
    PlayPanelsBackwards(anim.Get());
}

void SwipeDetector::HideUpDownPanel()
{
    if (upDownUi) upDownUi->SetActive(!upDownUi->ActiveSelf());
}

void SwipeDetector::HideBottomPanels()
{
    if (particlePanel) particlePanel->SetActive(false);
    if (effectPanel) effectPanel->SetActive(false);
    if (musicPanel) musicPanel->SetActive(false);
}

void SwipeDetector::Reflect()
{
    engine::Registry::Define<SwipeDetector>("SwipeDetector")
        .Field("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease)
        .Field("SWIPE_THRESHOLD", &SwipeDetector::SWIPE_THRESHOLD)
        .Field("themesUi", &SwipeDetector::themesUi)
        .Field("upDownUi", &SwipeDetector::upDownUi)
        .Field("particlePanel", &SwipeDetector::particlePanel)
        .Field("effectPanel", &SwipeDetector::effectPanel)
        .Field("musicPanel", &SwipeDetector::musicPanel)
        .Op("UpDownClick", &SwipeDetector::UpDownClick)
        .Op("OpenFullScreen", &SwipeDetector::OpenFullScreen)
        .Op("CloseFullScreen", &SwipeDetector::CloseFullScreen)
        .Op("HideUpDownPanel", &SwipeDetector::HideUpDownPanel)
        .Op("HideBottomPanels", &SwipeDetector::HideBottomPanels);
}

} // namespace zorvane
