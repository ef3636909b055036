/*
 * Builds a sequence's timeline and forwards playback control to the manager that owns the record.
 * Timeline calls look the record up through the shared link and do nothing when it is gone or has
 * started, so a chain of calls can go on after a refusal. The record carries two cursors:
 * duration, where the next append goes, and lastStart, where the next join goes.
 */
#include "engine/tween/SequenceHandle.hpp"

#include "engine/core/Debug.hpp"
#include "engine/tween/TweenManager.hpp"

#include <algorithm>

namespace zorvane::engine {

TweenManager* SequenceHandle::Manager() const
{
    return m_link ? m_link->manager : nullptr;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween)
{
    Insert(tween, false);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween)
{
    Insert(tween, true);
    return *this;
}

// With A of 1 s appended, B of 2 s appended and C of 0.5 s joined, A spans 0 to 1, B 1 to 3 and C
// 1 to 1.5; duration stays 3.
void SequenceHandle::Insert(const TweenHandle& tween, bool join)
{
    TweenManager* manager = Manager();
    if (!manager) return;
    TweenManager::SequenceRecord* sequence = manager->FindUnstartedSequence(*m_link);
    if (!sequence) return;
    TweenManager::TweenRecord* record = tween.m_link ? manager->FindTween(*tween.m_link) : nullptr;
    if (!record || record->started || record->nested) {
        Debug::Log("Tween: sequence change failed: the tween has run, finished or is in a sequence");
        return;
    }
    // Marked only after both lookups succeed, so a refused call leaves the tween running on its
    // own. The mark also keeps a tween from entering a second sequence.
    record->nested = true;
    tween.m_link->state = detail::TweenState::Playing; // the sequence decides when it runs
    const double start = join ? sequence->lastStart : sequence->duration;
    const double end = start + record->duration;
    auto& items = sequence->items;
    // Items stay sorted by start, which playback relies on; on equal starts the new one goes last,
    // keeping the order of the calls.
    const auto at =
        std::upper_bound(items.begin(), items.end(), start,
                         [](double time, const TweenManager::SequenceItem& item) { return time < item.start; });
    items.insert(at, TweenManager::SequenceItem{start, end, tween.m_link, {}, false});
    sequence->lastStart = start;
    sequence->duration = std::max(sequence->duration, end);
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds)
{
    if (TweenManager* manager = Manager())
        if (TweenManager::SequenceRecord* sequence = manager->FindUnstartedSequence(*m_link))
            sequence->duration += std::max(0.0, static_cast<double>(seconds));
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback)
{
    if (!callback) return *this;
    // No item starts later than duration, so adding at the back keeps the order. lastStart is
    // untouched: a later Join still aligns with the last tween.
    if (TweenManager* manager = Manager())
        if (TweenManager::SequenceRecord* sequence = manager->FindUnstartedSequence(*m_link))
            sequence->items.push_back({sequence->duration, sequence->duration, nullptr, std::move(callback), false});
    return *this;
}

SequenceHandle& SequenceHandle::Play()
{
    if (TweenManager* manager = Manager()) manager->Resume(*m_link);
    return *this;
}

SequenceHandle& SequenceHandle::Pause()
{
    if (TweenManager* manager = Manager()) manager->Pause(*m_link);
    return *this;
}

SequenceHandle& SequenceHandle::Kill()
{
    if (TweenManager* manager = Manager()) manager->Kill(*m_link);
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> callback)
{
    if (TweenManager* manager = Manager()) manager->AddOnComplete(*m_link, std::move(callback));
    return *this;
}

bool SequenceHandle::IsPlaying() const
{
    return m_link && m_link->state == detail::TweenState::Playing;
}

bool SequenceHandle::IsComplete() const
{
    return m_link && m_link->state == detail::TweenState::Complete;
}

} // namespace zorvane::engine
