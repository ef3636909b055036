/*
 * Splits one step of clip playback into the stretches of time it crosses, so a caller can match
 * event times against each stretch in playing order. Without looping there is one span, cut at the
 * clip's ends; with looping, each wrap opens a new span. A length of zero or less yields a single
 * span at 0.
 */
#include "engine/animation/ClipWalk.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

// Bounds the work of one tick when a clip is far shorter than the frame.
constexpr int kMaxPassesPerTick = 16;

ClipWalk WalkLoop(float time, float delta, float length, bool includeStart)
{
    ClipWalk walk;
    const float direction = delta < 0.0f ? -1.0f : 1.0f;
    const float passStart = delta < 0.0f ? length : 0.0f;
    const float passEnd = length - passStart;
    float remaining = std::fabs(delta);
    float at = time;
    bool includes = includeStart;
    for (int pass = 0; pass < kMaxPassesPerTick; ++pass) {
        const float room = std::fabs(passEnd - at);
        if (remaining <= room) {
            walk.time = at + direction * remaining;
            walk.spans.push_back({at, walk.time, includes});
            return walk;
        }
        // From 0.9 by 0.3 on a length of 1: spans 0.9 to 1 and 0 to 0.2.
        walk.spans.push_back({at, passEnd, includes});
        remaining -= room;
        at = passStart;
        includes = true;
    }
    // Beyond the cap no more spans are reported, but the end time still counts the whole step:
    // 5.25 left on a length of 1 ends at 0.25 forwards, 0.75 backwards.
    walk.time = passStart + direction * std::fmod(remaining, length);
    return walk;
}

} // namespace

bool ClipSpan::Passes(float time) const
{
    if (to >= from) return (includesFrom ? time >= from : time > from) && time <= to;
    return (includesFrom ? time <= from : time < from) && time >= to;
}

ClipWalk WalkClip(float time, float delta, float length, bool loop, bool includeStart)
{
    if (length <= 0.0f) return {0.0f, {{0.0f, 0.0f, includeStart}}};
    if (loop) return WalkLoop(time, delta, length, includeStart);
    const float to = std::clamp(time + delta, 0.0f, length);
    return {to, {{time, to, includeStart}}};
}

} // namespace zorvane::engine
