#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// Owns the save sequence; `saveStart` tells other behaviours that a save is under way.
class SavingController : public engine::Behaviour {
public:
    static SavingController* Instance;

    bool saveStart = false;

    ~SavingController() override;
    void Awake() override;

    // Restarts the photo slideshow from its first photo.
    void StartFadeInFadeOut();

    static void Reflect();
};

} // namespace zorvane
