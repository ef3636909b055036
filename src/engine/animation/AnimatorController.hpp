#pragma once

#include "engine/animation/AnimationClip.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::engine {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
    std::string speedParameter; // empty: none; else its value multiplies the speed
    bool loop = false;
};

// What an Animator plays: float parameters with their defaults, states and the default state.
struct AnimatorController {
    std::map<std::string, float, std::less<>> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;

    // Index into `states`, or -1.
    [[nodiscard]] int FindState(std::string_view name) const;
};

} // namespace zorvane::engine
