/*
 * A linear search by exact name, so the first of several states sharing a name wins.
 */
#include "engine/animation/AnimatorController.hpp"

namespace zorvane::engine {

int AnimatorController::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace zorvane::engine
