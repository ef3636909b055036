#pragma once

#include "engine/tween/TweenHandle.hpp"
#include "engine/tween/TweenLink.hpp"

#include <functional>
#include <memory>

namespace zorvane::engine {

// A weak handle to one sequence: a timeline of tweens, intervals and callbacks that plays
// once. It is built in the frame it is made; once it has advanced, changes to its timeline
// are refused and logged.
class SequenceHandle {
public:
    SequenceHandle() = default;

    // Places the tween at the end of the timeline. The tween must not have run yet.
    SequenceHandle& Append(const TweenHandle& tween);
    // Places the tween at the start of the most recently appended or joined one (0 if none).
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);

    SequenceHandle& Play(); // resumes a paused sequence
    SequenceHandle& Pause();
    // Stops the sequence and its unfinished tweens without any further callbacks.
    SequenceHandle& Kill();
    // Runs after every callback of the timeline; callbacks run in the order added.
    SequenceHandle& OnComplete(std::function<void()> callback);

    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsComplete() const;

private:
    friend class TweenManager;
    explicit SequenceHandle(std::shared_ptr<detail::TweenLink> link) : m_link(std::move(link)) {}
    [[nodiscard]] TweenManager* Manager() const;
    void Insert(const TweenHandle& tween, bool join);

    std::shared_ptr<detail::TweenLink> m_link;
};

} // namespace zorvane::engine
