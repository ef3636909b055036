#pragma once

#include <vector>

namespace zorvane::engine {

// A stretch of clip time that playback passed in one tick, in playing order (from → to).
struct ClipSpan {
    float from = 0.0f;
    float to = 0.0f;
    bool includesFrom = false; // a pass starts at `from`: an event exactly there counts

    [[nodiscard]] bool Passes(float time) const;
};

// Where one tick of playback ends and what it passed on the way.
struct ClipWalk {
    float time = 0.0f;
    std::vector<ClipSpan> spans;
};

// Moves playback from `time` by `delta` seconds of clip time (negative: backwards). A clip
// that does not loop clamps at its ends; a looping one wraps, and each wrap starts a pass.
[[nodiscard]] ClipWalk WalkClip(float time, float delta, float length, bool loop, bool includeStart);

} // namespace zorvane::engine
