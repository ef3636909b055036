/*
 * Forwards control calls to the manager through the shared link, and answers state queries from
 * the link alone. A null link or a null manager in it turns control calls into no-ops.
 */
#include "engine/tween/TweenHandle.hpp"

#include "engine/tween/TweenManager.hpp"

namespace zorvane::engine {

TweenManager* TweenHandle::Manager() const
{
    return m_link ? m_link->manager : nullptr;
}

TweenHandle& TweenHandle::Play()
{
    if (TweenManager* manager = Manager()) manager->Resume(*m_link);
    return *this;
}

TweenHandle& TweenHandle::Pause()
{
    if (TweenManager* manager = Manager()) manager->Pause(*m_link);
    return *this;
}

TweenHandle& TweenHandle::Kill()
{
    if (TweenManager* manager = Manager()) manager->Kill(*m_link);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (TweenManager* manager = Manager()) manager->AddOnComplete(*m_link, std::move(callback));
    return *this;
}

// Works on a running tween too, from its next write. Halfway through, going from Linear to OutQuad
// jumps from 0.5 to 0.75. Shakes ignore the ease.
TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (TweenManager* manager = Manager())
        if (TweenManager::TweenRecord* tween = manager->FindTween(*m_link)) tween->ease = ease;
    return *this;
}

bool TweenHandle::IsPlaying() const
{
    return m_link && m_link->state == detail::TweenState::Playing;
}

bool TweenHandle::IsComplete() const
{
    return m_link && m_link->state == detail::TweenState::Complete;
}

} // namespace zorvane::engine
