#pragma once

#include "engine/animation/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace zorvane {

// The full-screen switch (bottom panels hidden, theme panels slid away) and the swipe watch.
class SwipeDetector : public engine::Behaviour {
public:
    static SwipeDetector* Instance;

    bool detectSwipeOnlyAfterRelease = false;
    float SWIPE_THRESHOLD = 20.0f; // pixels along the main axis
    engine::Ref<engine::GameObject> themesUi;
    engine::Ref<engine::GameObject> upDownUi;
    engine::Ref<engine::GameObject> particlePanel;
    engine::Ref<engine::GameObject> effectPanel;
    engine::Ref<engine::GameObject> musicPanel;

    ~SwipeDetector() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void UpDownClick();
    void OpenFullScreen();
    void CloseFullScreen();
    void HideUpDownPanel();
    void HideBottomPanels();

    static void Reflect();

private:
    void CheckSwipe();

    engine::Vec2 fingerDown;
    engine::Vec2 fingerUp;
    engine::Ref<engine::Animator> anim;
    bool isFull = false;
};

} // namespace zorvane
