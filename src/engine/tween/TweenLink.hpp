#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvane::engine {

class TweenManager;

namespace detail {

enum class TweenState : uint8_t { Playing, Paused, Complete, Killed };

// What a handle shares with the manager's record of one tween or sequence. It outlives the
// record, so a handle still answers IsComplete after the tween has left the manager.
struct TweenLink {
    TweenManager* manager = nullptr; // null once the manager is gone
    size_t index = 0;                // the record's place in its table while it runs
    bool pending = false;            // made during an update: in the table merged after it
    bool sequence = false;
    TweenState state = TweenState::Playing;

    [[nodiscard]] bool Finished() const { return state == TweenState::Complete || state == TweenState::Killed; }
};

} // namespace detail
} // namespace zorvane::engine
