#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/SequenceHandle.hpp"
#include "engine/tween/ShakePath.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "engine/tween/TweenLink.hpp"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zorvane::engine {

class GameObject;

// Owns every running tween and sequence; the engine advances it once a frame.
//
// Timing rules:
// - Time is accumulated in double. A tween of duration d completes in the update where its
//   accumulated time reaches d (within 1e-9 s plus 1e-7 of d, as deltas arrive as float),
//   writing exactly its end value; a duration of 0 completes in its first update.
// - The start value is read when the tween first advances, not when it is made.
// - A tween or sequence made before an update (in hooks or routines) first advances in that
//   update, by that update's full delta. One made during an update (in a callback or setter)
//   first advances in the next update, so a tween started from a completion callback picks
//   up exactly where the finished one ended.
// - Within a sequence, tween completions and callbacks run in timeline order (ties in the
//   order they were added), then the sequence's own completion callbacks.
// - Whatever a getter, setter or callback throws is logged and the tween goes on.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float deltaTime);
    // Kills every tween and sequence without callbacks; shakes take their offsets back.
    void KillAll();

    // Tweens from the value the getter reads at the first update to `end`. The target bounds
    // the tween's life: once it is destroyed the tween is killed silently, and neither the
    // getter, the setter nor any callback of it is called again.
    TweenHandle To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float end,
                   float duration);
    TweenHandle To(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                   float duration);
    TweenHandle To(Object& target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                   float duration);
    // Adds its own offset to the local position each update and takes its previous one
    // back, so shakes compose with each other and with motion that moves the position by
    // steps; a tween that sets the position outright overrides it. Done or killed, no
    // offset is left.
    TweenHandle Shake(GameObject& target, const ShakeSettings& settings);
    // The owner bounds the sequence's life as a target bounds a tween's.
    SequenceHandle NewSequence(Object& owner);

    // Tweens (those in sequences too) and sequences not yet completed or killed.
    [[nodiscard]] size_t ActiveCount() const;

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    using Values = std::array<float, 4>;
    using Callbacks = std::vector<std::function<void()>>;

    struct ShakeRun {
        ShakePath path;
        GameObject* object = nullptr; // guarded by the record's target
        Vec3 applied;                 // the offset this shake has added to the position
    };

    struct TweenRecord {
        std::shared_ptr<detail::TweenLink> link;
        Ref<Object> target;
        std::function<Values()> get;
        std::function<void(const Values&)> set;
        std::unique_ptr<ShakeRun> shake;
        Callbacks onComplete;
        Values from{};
        Values to{};
        double elapsed = 0.0;
        double duration = 0.0;
        Ease ease = kDefaultEase;
        int components = 1;
        bool started = false;
        bool nested = false; // driven by a sequence
    };

    struct SequenceItem {
        double start = 0.0;
        double end = 0.0;
        std::shared_ptr<detail::TweenLink> tween; // null for a callback
        std::function<void()> callback;
        bool done = false;
    };

    struct SequenceRecord {
        std::shared_ptr<detail::TweenLink> link;
        Ref<Object> owner;
        std::vector<SequenceItem> items; // ordered by start
        Callbacks onComplete;
        double elapsed = 0.0;
        double position = 0.0; // the timeline time last applied
        double duration = 0.0;
        double lastStart = 0.0; // where Join places a tween
        bool started = false;
    };

    TweenHandle AddTween(Object& target, int components, Values end, float duration, std::function<Values()> get,
                         std::function<void(const Values&)> set);
    std::shared_ptr<detail::TweenLink> NewLink(bool sequence);

    [[nodiscard]] TweenRecord* FindTween(const detail::TweenLink& link);
    [[nodiscard]] SequenceRecord* FindSequence(const detail::TweenLink& link);
    [[nodiscard]] SequenceRecord* FindUnstartedSequence(const detail::TweenLink& link);

    // Handle operations; building a sequence's timeline lives in SequenceHandle.
    void Resume(detail::TweenLink& link);
    void Pause(detail::TweenLink& link);
    void Kill(detail::TweenLink& link);
    void AddOnComplete(detail::TweenLink& link, std::function<void()> callback);

    // Playback.
    void Drive(TweenRecord& tween, double time);
    void Write(TweenRecord& tween, double time, bool atEnd);
    void Complete(detail::TweenLink& link, Callbacks& callbacks);
    void KillTween(TweenRecord& tween);
    void KillSequence(SequenceRecord& sequence);
    void Advance(SequenceRecord& sequence, double delta);
    [[nodiscard]] bool ApplyAt(SequenceRecord& sequence, double time);
    void Compact();
    void MergePending();

    std::vector<TweenRecord> m_tweens;
    std::vector<SequenceRecord> m_sequences;
    // Made during an update. A deque, because a sequence may drive a pending tween while
    // callbacks add more, and its records must not move meanwhile.
    std::deque<TweenRecord> m_pendingTweens;
    std::deque<SequenceRecord> m_pendingSequences;
    std::vector<TweenRecord> m_doneTweens; // released after compaction; kept for its capacity
    std::vector<SequenceRecord> m_doneSequences;
    bool m_updating = false;
};

} // namespace zorvane::engine
