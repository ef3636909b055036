#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

#include <string>

namespace zorvane {

// Receives the intro animations' events: a second text style, and the intro's end.
class AnimationEvents : public engine::Behaviour {
public:
    bool FirstTime = true;  // flips on every EnableStyle1Text
    bool FirstTime1 = true; // flips on every ClosingNeonTheme
    engine::Ref<engine::GameObject> style;

    // Each showing plays the clip from its start, so the alternations start over with it: a play
    // cut short (saved right after choosing) leaves the next one in step with its events.
    void OnEnable() override;
    void EnableStyle1Text(const std::string& s);
    void ClosingNeonTheme();
    void ClosingTheme();

    static void Reflect();
};

} // namespace zorvane
