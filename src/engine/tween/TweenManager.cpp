/*
 * Keeps tweens and sequences as records in tables and plays them forward by the frame delta.
 * Handles reach a record through its link, which stores the table index, so code that moves a
 * record must rewrite that index. An update drives the standalone tweens, then lets the sequences
 * drive theirs, then removes finished records and merges those made meanwhile. Finishing or
 * killing only changes the link's state; the record stays in place until the tables are compacted,
 * so references held by the running loops remain valid.
 */
#include "engine/tween/TweenManager.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Guard.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvane::engine {
namespace {

using detail::TweenState;

constexpr double kTolerance = 1e-9;
// Deltas arrive as float, and 1/25 s as a float is short by 2e-8 of itself: after a few
// seconds 1e-9 alone would put a completion one frame late. This covers float's precision.
constexpr double kRelativeTolerance = 1e-7;

// A mark of 10 s counts as reached about 0.000001 s early; near 0 the absolute part alone applies.
bool Reached(double time, double mark)
{
    return time >= mark - (kTolerance + std::fabs(mark) * kRelativeTolerance);
}

// Moves finished records out (their closures die later, once every index is right again)
// and closes the gaps in order, so tweens keep updating in the order they were made.
template <class Record>
void CompactTable(std::vector<Record>& table, std::vector<Record>& done)
{
    // With record 1 of 0 to 3 finished, 2 moves to slot 1 and 3 to slot 2, and their links follow.
    size_t kept = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].link->Finished()) {
            done.push_back(std::move(table[i]));
            continue;
        }
        // Skips moving a record onto itself, which could empty its closures.
        if (kept != i) table[kept] = std::move(table[i]);
        table[kept].link->index = kept;
        ++kept;
    }
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(kept), table.end());
}

// Clearing the pending flag and setting the new index belong together: lookups use the flag to
// choose the table and the index to find the slot.
template <class Record, class Pending>
void MergeTable(std::vector<Record>& table, Pending& pending)
{
    for (Record& record : pending) {
        record.link->pending = false;
        record.link->index = table.size();
        table.push_back(std::move(record));
    }
    pending.clear();
}

// The caller must choose the table that matches the link's pending flag; both follow m_updating.
template <class Table, class Record>
const Record& Place(Table& table, Record record)
{
    record.link->index = table.size();
    table.push_back(std::move(record));
    return table.back();
}

template <class Table>
void Release(Table& table)
{
    for (auto& record : table) {
        record.link->manager = nullptr;
        if (!record.link->Finished()) record.link->state = TweenState::Killed;
    }
}

} // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager()
{
    // Handles outlive the manager: they must read as finished and never call back into it.
    Release(m_tweens);
    Release(m_pendingTweens);
    Release(m_sequences);
    Release(m_pendingSequences);
}

// A tween made by a callback gets its first step in the next update, not in the one that created
// it.
void TweenManager::Update(float deltaTime)
{
    if (m_updating) {
        Debug::Log("Tween: update failed: called from inside an update");
        return;
    }
    m_updating = true;
    // A negative delta counts as 0, so time never runs backwards.
    const double delta = std::max(0.0, static_cast<double>(deltaTime));
    // Neither table changes size while updating: what callbacks make waits in the pending ones.
    for (TweenRecord& tween : m_tweens) {
        if (tween.nested || tween.link->state != TweenState::Playing) continue;
        tween.elapsed += delta;
        Drive(tween, tween.elapsed);
    }
    for (SequenceRecord& sequence : m_sequences)
        if (sequence.link->state == TweenState::Playing) Advance(sequence, delta);
    // Still flagged as updating, so a tween made while closures are destroyed goes to the pending
    // table, not into one being compacted.
    Compact();
    m_updating = false;
    MergePending();
}

// Runs no completion callbacks, but shakes give their offset back. Inside an update the records
// stay where they are, because its loops are walking the tables; that update compacts them itself.
void TweenManager::KillAll()
{
    auto killSequences = [this](auto& table) {
        for (SequenceRecord& sequence : table)
            if (!sequence.link->Finished()) KillSequence(sequence);
    };
    auto killTweens = [this](auto& table) {
        for (TweenRecord& tween : table)
            if (!tween.link->Finished()) KillTween(tween);
    };
    killSequences(m_sequences);
    killSequences(m_pendingSequences);
    killTweens(m_tweens);
    killTweens(m_pendingTweens);
    if (!m_updating) Compact();
}

// Tweens inside a sequence count beside it: an unfinished sequence of two unfinished tweens adds
// 3.
size_t TweenManager::ActiveCount() const
{
    auto live = [](const auto& table) {
        return static_cast<size_t>(
            std::count_if(table.begin(), table.end(), [](const auto& r) { return !r.link->Finished(); }));
    };
    return live(m_tweens) + live(m_pendingTweens) + live(m_sequences) + live(m_pendingSequences);
}

// The overloads pack their type into four floats, so one record type serves them all; the
// component count says how many are interpolated.
TweenHandle TweenManager::To(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                             float end, float duration)
{
    return AddTween(
        target, 1, {end, 0.0f, 0.0f, 0.0f}, duration,
        [get = std::move(getter)] {
            return Values{get(), 0.0f, 0.0f, 0.0f};
        },
        [set = std::move(setter)](const Values& v) { set(v[0]); });
}

TweenHandle TweenManager::To(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                             float duration)
{
    return AddTween(
        target, 3, {end.x, end.y, end.z, 0.0f}, duration,
        [get = std::move(getter)] {
            const Vec3 v = get();
            return Values{v.x, v.y, v.z, 0.0f};
        },
        [set = std::move(setter)](const Values& v) {
            set({v[0], v[1], v[2]});
        });
}

TweenHandle TweenManager::To(Object& target, std::function<Color()> getter, std::function<void(Color)> setter,
                             Color end, float duration)
{
    return AddTween(
        target, 4, {end.r, end.g, end.b, end.a}, duration,
        [get = std::move(getter)] {
            const Color c = get();
            return Values{c.r, c.g, c.b, c.a};
        },
        [set = std::move(setter)](const Values& v) {
            set({v[0], v[1], v[2], v[3]});
        });
}

TweenHandle TweenManager::Shake(GameObject& target, const ShakeSettings& settings)
{
    // The closures may be null because a record with a shake never calls them. The shake must
    // therefore be attached before the tween is first driven.
    TweenHandle handle = AddTween(target, 3, {}, settings.duration, nullptr, nullptr);
    FindTween(*handle.m_link)->shake = std::make_unique<ShakeRun>(ShakeRun{ShakePath(settings), &target, Vec3{}});
    return handle;
}

SequenceHandle TweenManager::NewSequence(Object& owner)
{
    SequenceRecord record;
    record.link = NewLink(true);
    record.owner.Reset(&owner);
    const auto& placed =
        m_updating ? Place(m_pendingSequences, std::move(record)) : Place(m_sequences, std::move(record));
    return SequenceHandle(placed.link);
}

// Negative durations become 0, and such a tween writes its end value and completes at its first
// step.
TweenHandle TweenManager::AddTween(Object& target, int components, Values end, float duration,
                                   std::function<Values()> get, std::function<void(const Values&)> set)
{
    TweenRecord record;
    record.link = NewLink(false);
    record.target.Reset(&target);
    record.get = std::move(get);
    record.set = std::move(set);
    record.to = end;
    record.duration = std::max(0.0, static_cast<double>(duration));
    record.components = components;
    const auto& placed = m_updating ? Place(m_pendingTweens, std::move(record)) : Place(m_tweens, std::move(record));
    return TweenHandle(placed.link);
}

std::shared_ptr<detail::TweenLink> TweenManager::NewLink(bool sequence)
{
    auto link = std::make_shared<detail::TweenLink>();
    link->manager = this;
    link->pending = m_updating;
    link->sequence = sequence;
    return link;
}

// Null for a finished tween even while its record is still in the table. The pointer refers into a
// vector, so don't keep it across anything that adds or compacts records.
TweenManager::TweenRecord* TweenManager::FindTween(const detail::TweenLink& link)
{
    if (link.manager != this || link.sequence || link.Finished()) return nullptr;
    if (link.pending) return link.index < m_pendingTweens.size() ? &m_pendingTweens[link.index] : nullptr;
    return link.index < m_tweens.size() ? &m_tweens[link.index] : nullptr;
}

TweenManager::SequenceRecord* TweenManager::FindSequence(const detail::TweenLink& link)
{
    if (link.manager != this || !link.sequence || link.Finished()) return nullptr;
    if (link.pending) return link.index < m_pendingSequences.size() ? &m_pendingSequences[link.index] : nullptr;
    return link.index < m_sequences.size() ? &m_sequences[link.index] : nullptr;
}

TweenManager::SequenceRecord* TweenManager::FindUnstartedSequence(const detail::TweenLink& link)
{
    SequenceRecord* sequence = FindSequence(link);
    // Changing a timeline that has started would move tweens under time already played.
    if (sequence && sequence->started) {
        Debug::Log("Tween: sequence change failed: the sequence has already started");
        return nullptr;
    }
    return sequence;
}

// Both kill passes come before the tables move, since KillSequence finds its tweens by index. They
// also catch paused records, which the update loops skip.
void TweenManager::Compact()
{
    for (SequenceRecord& sequence : m_sequences)
        if (!sequence.link->Finished() && !sequence.owner) KillSequence(sequence);
    // With the target gone there is no position to restore, so setting the state is enough.
    for (TweenRecord& tween : m_tweens)
        if (!tween.link->Finished() && !tween.target) tween.link->state = TweenState::Killed;
    CompactTable(m_sequences, m_doneSequences);
    CompactTable(m_tweens, m_doneTweens);
    // Destroying closures can run code that uses handles, so it waits until both tables are
    // consistent.
    m_doneSequences.clear();
    m_doneTweens.clear();
}

void TweenManager::MergePending()
{
    MergeTable(m_tweens, m_pendingTweens);
    MergeTable(m_sequences, m_pendingSequences);
}

// Complete and Killed are final; only a paused link goes back to playing.
void TweenManager::Resume(detail::TweenLink& link)
{
    if (link.state == TweenState::Paused) link.state = TweenState::Playing;
}

void TweenManager::Pause(detail::TweenLink& link)
{
    if (link.state != TweenState::Playing) return;
    // A sequence drives its tweens; pausing one of them alone would stall its timeline.
    if (const TweenRecord* tween = FindTween(link); tween && tween->nested) return;
    link.state = TweenState::Paused;
}

// The link's sequence flag lets at most one of the two lookups succeed.
void TweenManager::Kill(detail::TweenLink& link)
{
    if (SequenceRecord* sequence = FindSequence(link)) KillSequence(*sequence);
    if (TweenRecord* tween = FindTween(link)) KillTween(*tween);
}

void TweenManager::AddOnComplete(detail::TweenLink& link, std::function<void()> callback)
{
    if (!callback) return;
    // At most one lookup matches, so the callback is moved once at most.
    if (SequenceRecord* sequence = FindSequence(link)) sequence->onComplete.push_back(std::move(callback));
    if (TweenRecord* tween = FindTween(link)) tween->onComplete.push_back(std::move(callback));
}

// The start value is read at the first drive, not at creation, so a tween placed later in a
// sequence begins from what earlier ones left behind.
void TweenManager::Drive(TweenRecord& tween, double time)
{
    if (!tween.target) {
        tween.link->state = TweenState::Killed;
        return;
    }
    if (!tween.started) {
        tween.started = true;
        if (!tween.shake) Guard("tween getter", [&] { tween.from = tween.get(); });
    }
    const bool atEnd = Reached(time, tween.duration);
    Write(tween, time, atEnd);
    // The setter may have paused or killed the tween or destroyed its target, so these are tested
    // again before completing.
    if (atEnd && tween.link->state == TweenState::Playing && tween.target) Complete(*tween.link, tween.onComplete);
}

void TweenManager::Write(TweenRecord& tween, double time, bool atEnd)
{
    if (tween.shake) {
        ShakeRun& run = *tween.shake;
        const Vec3 offset = atEnd ? Vec3{} : run.path.OffsetAt(time);
        // Replacing the last offset instead of writing an absolute position keeps other movement:
        // at x = 5.3 with 0.3 applied, a new offset of -0.2 gives 4.8.
        run.object->SetLocalPosition(run.object->LocalPosition() - run.applied + offset);
        run.applied = offset;
        return;
    }
    // The end value is written as given: from + (to - from) * 1 can miss it by a rounding.
    Values value = tween.to;
    if (!atEnd) {
        // Duration is above 0 here, since a zero duration always counts as at the end. From 2 to
        // 10 with OutQuad, half the time gives 0.75 and a value of 8.
        const float eased = Evaluate(tween.ease, static_cast<float>(time / tween.duration));
        for (int i = 0; i < tween.components; ++i) value[i] = tween.from[i] + (tween.to[i] - tween.from[i]) * eased;
    }
    Guard("tween setter", [&] { tween.set(value); });
}

void TweenManager::Complete(detail::TweenLink& link, Callbacks& callbacks)
{
    // Set before the callbacks run, so they read IsComplete as true and a Kill from one finds no
    // record.
    link.state = TweenState::Complete;
    const Callbacks run = std::move(callbacks);
    for (const auto& callback : run) Guard("tween completion callback", callback);
}

void TweenManager::KillTween(TweenRecord& tween)
{
    tween.link->state = TweenState::Killed;
    if (!tween.shake || !tween.target) return;
    ShakeRun& run = *tween.shake;
    run.object->SetLocalPosition(run.object->LocalPosition() - run.applied);
    // Cleared so that the same offset is not taken back twice.
    run.applied = {};
}

// Tweens whose turn had not come are killed too; finished ones keep their state.
void TweenManager::KillSequence(SequenceRecord& sequence)
{
    sequence.link->state = TweenState::Killed;
    for (SequenceItem& item : sequence.items) {
        if (item.done) continue;
        item.done = true;
        if (!item.tween) continue;
        if (TweenRecord* tween = FindTween(*item.tween)) KillTween(*tween);
    }
}

// Steps the timeline to its new time, stopping at every tween end and callback on the way,
// so each completion and callback sees the values of the moment it belongs to.
void TweenManager::Advance(SequenceRecord& sequence, double delta)
{
    if (!sequence.owner) {
        KillSequence(sequence);
        return;
    }
    // Set even for a zero delta; from here on, callbacks cannot change the items being walked.
    sequence.started = true;
    sequence.elapsed += delta;
    const bool finishing = Reached(sequence.elapsed, sequence.duration);
    const double to = finishing ? sequence.duration : sequence.elapsed;
    // With A from 0 to 1, a callback at 1 and B from 1 to 3, a step from 0.9 to 1.2 stops at 1 to
    // complete A, run the callback and start B, then goes on to 1.2, where B is 0.2 in.
    for (;;) {
        double next = to;
        // Ends already behind the position are passed over, so an item that is still not done
        // there cannot hold the loop in place.
        for (const SequenceItem& item : sequence.items)
            if (!item.done && item.end < next && !Reached(sequence.position, item.end)) next = item.end;
        sequence.position = next;
        if (!ApplyAt(sequence, next)) {
            // The rest of the delta is dropped: a pause at 1 during a step to 1.2 resumes from 1.
            sequence.elapsed = next; // paused or killed by a callback: resume from here
            return;
        }
        if (next >= to) break;
    }
    if (finishing) Complete(*sequence.link, sequence.onComplete);
}

// False when a callback paused or killed the sequence.
bool TweenManager::ApplyAt(SequenceRecord& sequence, double time)
{
    for (SequenceItem& item : sequence.items) {
        if (item.done) continue;
        // Sorted starts mean that nothing after this item is due either.
        if (!Reached(time, item.start)) break;
        if (!item.tween) {
            // Marked before the call, so a callback that pauses the sequence is not run again on
            // resume.
            item.done = true;
            Guard("sequence callback", item.callback);
        } else if (TweenRecord* tween = FindTween(*item.tween)) {
            // Times within the tolerance of the tween's start or end are snapped to them, so
            // the tween agrees with the timeline and float noise in the deltas is not written.
            const double local = Reached(item.start, time) ? 0.0 : time - item.start;
            Drive(*tween, Reached(time, item.end) ? tween->duration : local);
            // Follows the tween's state, so one killed by its own setter also counts as done.
            item.done = tween->link->Finished();
        } else {
            item.done = true; // killed through its own handle
        }
        // Checked after each item: later items due at the same moment wait for the resume.
        if (sequence.link->state != TweenState::Playing) return false;
    }
    return true;
}

} // namespace zorvane::engine
