#pragma once

#include "engine/tween/Ease.hpp"
#include "engine/tween/TweenLink.hpp"

#include <functional>
#include <memory>

namespace zorvane::engine {

// A weak handle to one tween in the manager. Dropping it leaves the tween running; once the
// tween has completed or been killed every call is a no-op. A default handle refers to none.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& Play(); // resumes a paused tween
    TweenHandle& Pause();
    // Stops at once where it is, without completion callbacks; a shake takes its offset back.
    TweenHandle& Kill();
    // Adds a completion callback; callbacks run in the order added.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);

    // Neither paused, complete nor killed. A tween in a sequence is run by the sequence: ask
    // the sequence whether it plays; Play and Pause leave such a tween alone, Kill works.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsComplete() const;

private:
    friend class TweenManager;
    friend class SequenceHandle;
    explicit TweenHandle(std::shared_ptr<detail::TweenLink> link) : m_link(std::move(link)) {}
    [[nodiscard]] TweenManager* Manager() const;

    std::shared_ptr<detail::TweenLink> m_link;
};

} // namespace zorvane::engine
