#pragma once

#include "engine/core/Behaviour.hpp"

namespace zorvane {

// On each intro preview: the preview's object name is the intro's name.
class IntroName : public engine::Behaviour {
public:
    void AddThemeName();
    void RestartAnimation();

    static void Reflect();
};

} // namespace zorvane
