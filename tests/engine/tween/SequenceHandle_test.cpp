/*
 * Builds timelines of tweens, pauses and callbacks, steps them with fixed updates and checks on
 * which update each event happens. The fixture numbers the updates from 1, and its callbacks store
 * that number with a name, so timing is compared exactly. A tween made through the manager plays
 * on its own unless a sequence takes it in before its first update. A sequence starts by itself
 * and can be changed until its own first update.
 */
#include "engine/tween/SequenceHandle.hpp"

#include "engine/tween/TweenManager.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace zorvane::engine;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct Event {
    std::string what;
    int update;
    friend bool operator==(const Event&, const Event&) = default;
    // Lets GoogleTest print events as "end@30" when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.what << "@" << e.update; }
};

class Sequences : public ::testing::Test {
protected:
    // The tween reads and writes `value` by reference, so the variable must outlive the last
    // update that moves it.
    TweenHandle To(float& value, float end, float duration)
    {
        return tweens.To(
            owner, [&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
    std::function<void()> Mark(std::string what)
    {
        // `update` is read when the callback runs, not when it is made; `what` is copied, so the
        // text may be a temporary.
        return [this, what] { events.push_back({what, update}); };
    }
    void Frames(int count, float delta = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            // Counted before the update runs, so callbacks in the first update see 1.
            ++update;
            tweens.Update(delta);
        }
    }

    TweenManager tweens;
    Object owner;
    std::vector<Event> events;
    int update = 0; // 1-based index of the update running now
};

} // namespace

TEST_F(Sequences, ChangesAfterTheFirstUpdateAreRefused)
{
    zorvane::testing::LogCapture log;
    float a = 0.0f;
    SequenceHandle sequence = tweens.NewSequence(owner).AppendInterval(1.0f).OnComplete(Mark("end"));
    Frames(1);
    sequence.AppendInterval(5.0f).Append(To(a, 1.0f, 1.0f)).AppendCallback(Mark("late"));
    // One line for each refused call: the interval, the tween and the callback.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "Tween: sequence change failed: the sequence has already started");
    Frames(30);
    // The one-second interval takes 30 updates; the refused 5 seconds have not been added.
    EXPECT_EQ(events, (std::vector<Event>{{"end", 30}}));
    EXPECT_EQ(a, 1.0f); // the refused tween played on its own, from update 2 to 31
}

TEST_F(Sequences, TweenThatHasRunCannotBeAppended)
{
    zorvane::testing::LogCapture log;
    float a = 0.0f;
    TweenHandle running = To(a, 1.0f, 1.0f);
    Frames(1);
    // The refusal leaves the sequence empty but usable: OnComplete is still accepted, and the end
    // comes on the sequence's first update, number 2.
    tweens.NewSequence(owner).Append(running).OnComplete(Mark("end"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Tween: sequence change failed: the tween has run, finished or is in a sequence");
    Frames(1);
    EXPECT_EQ(events, (std::vector<Event>{{"end", 2}}));
}

TEST_F(Sequences, EmptySequenceCompletesOnItsFirstUpdate)
{
    SequenceHandle sequence = tweens.NewSequence(owner).OnComplete(Mark("end"));
    Frames(1);
    EXPECT_EQ(events, (std::vector<Event>{{"end", 1}}));
    EXPECT_TRUE(sequence.IsComplete());
}

struct SlideshowCase {
    int photos;
    std::vector<Event> events;
};

class Slideshow : public Sequences, public ::testing::WithParamInterface<SlideshowCase> {};

// A 4 s hold, then per photo a 0.2 s fade out whose completion changes the photo, a 0.2 s
// fade in and a 4 s hold: the photo changes at 4.2 s, 8.6 s, ... and the last hold ends the
// sequence at 4 + 4.4 (n - 1) s.
TEST_P(Slideshow, ChangesPhotosAndEndsOnExactUpdates)
{
    float alpha = 1.0f;
    SequenceHandle sequence = tweens.NewSequence(owner).AppendInterval(4.0f);
    for (int k = 1; k < GetParam().photos; ++k) {
        sequence.Append(To(alpha, 0.0f, 0.2f).OnComplete([this, &alpha, k] {
            // The tween writes its end value before its completion callback runs.
            EXPECT_EQ(alpha, 0.0f);
            events.push_back({"photo " + std::to_string(k), update});
        }));
        sequence.Append(To(alpha, 1.0f, 0.2f)).AppendInterval(4.0f);
    }
    // The sequence would play without this call, as other tests here show; calling Play on it does
    // no harm to the timing.
    sequence.OnComplete(Mark("end")).Play();
    // The longest case ends at update 648, so 700 leaves room to notice events that come late or
    // twice.
    Frames(700);
    EXPECT_EQ(events, GetParam().events);
    EXPECT_EQ(alpha, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Photos, Slideshow,
    ::testing::Values(SlideshowCase{1, {{"end", 120}}}, SlideshowCase{2, {{"photo 1", 126}, {"end", 252}}},
                      SlideshowCase{
                          5, {{"photo 1", 126}, {"photo 2", 258}, {"photo 3", 390}, {"photo 4", 522}, {"end", 648}}}),
    [](const auto& info) { return std::to_string(info.param.photos) + "Photos"; });

class TimelineOrder : public Sequences, public ::testing::WithParamInterface<float> {};

// Whether the updates are small or one update passes the whole timeline, completions and
// callbacks run in timeline order, each seeing the values of its own moment.
TEST_P(TimelineOrder, RunsCompletionsAndCallbacksInTimelineOrder)
{
    const float delta = GetParam();
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    std::vector<std::string> order;
    // Keeps a reference to `order` and its own copy of the name.
    auto note = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    tweens.NewSequence(owner)
        .Append(To(a, 1.0f, 1.0f).OnComplete(note("a")))
        .Join(To(b, 1.0f, 0.5f).OnComplete(note("b")))
        .AppendCallback([&] {
            order.push_back("callback");
            EXPECT_EQ(a, 1.0f);
            // Holds even when one update passes the whole timeline: the tween of `c` must not have
            // started when this callback runs.
            EXPECT_EQ(c, 0.0f);
            c = 5.0f; // the next tween starts from here
        })
        .Append(To(c, 10.0f, 0.25f).OnComplete(note("c")))
        .AppendCallback(note("last"))
        .OnComplete(note("sequence"));
    // Enough updates to pass the 1.25 s timeline: 7 for a step of 0.3 s, and a single one for 5 s.
    Frames(static_cast<int>(2.0f / delta) + 1, delta);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "callback", "c", "last", "sequence"}));
    EXPECT_EQ(c, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, TimelineOrder, ::testing::Values(1.0f / 30.0f, 0.3f, 5.0f),
                         [](const auto& info) { return std::to_string(std::lround(info.param * 1000.0f)) + "ms"; });

TEST_F(Sequences, JoinedTweenRunsAlongsideThePreviousOne)
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    tweens.NewSequence(owner)
        .Append(To(a, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(To(b, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Append(To(c, 1.0f, 0.5f))
        .OnComplete(Mark("end"));
    Frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(c, 0.0f);
    Frames(40);
    // The joined tweens share the first second and `c` adds half a second: 1.5 s is 45 updates.
    EXPECT_EQ(events, (std::vector<Event>{{"end", 45}}));
}

TEST_F(Sequences, TweenReadsItsStartValueWhenTheTimelineReachesIt)
{
    float a = 0.0f;
    tweens.NewSequence(owner).AppendInterval(1.0f).Append(To(a, 1.0f, 1.0f).SetEase(Ease::Linear));
    Frames(15);
    // Changed during the interval, after the tween was created but before the timeline reaches it.
    a = 0.5f;
    Frames(30);
    // Update 45 is half a second into the tween: halfway from 0.5 to 1 is 0.75. A start value read
    // at creation would give 0.5.
    EXPECT_NEAR(a, 0.75f, 1e-4f);
}

TEST_F(Sequences, PausedSequenceStaysPausedUntilPlay)
{
    float a = 0.0f;
    SequenceHandle sequence = tweens.NewSequence(owner)
                                  .AppendInterval(1.0f)
                                  .Append(To(a, 1.0f, 1.0f).OnComplete(Mark("tween")))
                                  .OnComplete(Mark("end"));
    Frames(45);
    sequence.Pause();
    const float held = a;
    Frames(100);
    EXPECT_EQ(a, held);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sequence.IsPlaying());
    sequence.Play();
    Frames(20);
    // The timeline needs 60 running updates. 45 ran before the pause and 100 passed during it, so
    // the other 15 end at 45 + 100 + 15 = 160.
    EXPECT_EQ(events, (std::vector<Event>{{"tween", 160}, {"end", 160}}));
}

TEST_F(Sequences, CallbackThatPausesItsSequenceHoldsTheRestOfTheTimeline)
{
    // Declared before it is assigned because the callback refers to it; the callback first runs in
    // Frames, when the handle is set.
    SequenceHandle sequence;
    sequence = tweens.NewSequence(owner)
                   .AppendCallback([&] { sequence.Pause(); })
                   .AppendCallback(Mark("after"))
                   .OnComplete(Mark("end"));
    Frames(10);
    EXPECT_TRUE(events.empty());
    sequence.Play();
    Frames(1);
    // The whole timeline has no length, yet the pause stops it between two callbacks. Play goes on
    // with the next one, without repeating the first.
    EXPECT_EQ(events, (std::vector<Event>{{"after", 11}, {"end", 11}}));
}

TEST_F(Sequences, KillStopsTheSequenceAndItsTweensWithoutCallbacks)
{
    float a = 0.0f;
    SequenceHandle sequence = tweens.NewSequence(owner)
                                  .Append(To(a, 1.0f, 1.0f).OnComplete(Mark("tween")))
                                  .AppendCallback(Mark("callback"))
                                  .OnComplete(Mark("end"));
    Frames(10);
    sequence.Kill();
    const float held = a;
    Frames(60);
    EXPECT_EQ(a, held);
    EXPECT_TRUE(events.empty());
    // Killed is not the same as complete, although neither is active any more.
    EXPECT_FALSE(sequence.IsComplete());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, DestroyedOwnerKillsTheSequenceSilently)
{
    auto mortal = std::make_unique<Object>();
    float a = 0.0f;
    // The nested tween belongs to the fixture's owner, which stays alive; it stops because its
    // sequence is killed, not because its own owner is gone.
    SequenceHandle sequence = tweens.NewSequence(*mortal).Append(To(a, 1.0f, 1.0f)).OnComplete(Mark("end"));
    Frames(10);
    mortal.reset();
    const float held = a;
    Frames(60);
    EXPECT_EQ(a, held);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, NestedTweenKilledAloneKeepsItsPlaceInTheTimeline)
{
    float a = 0.0f;
    TweenHandle nested = To(a, 1.0f, 1.0f).OnComplete(Mark("tween"));
    tweens.NewSequence(owner).Append(nested).AppendCallback(Mark("callback")).OnComplete(Mark("end"));
    Frames(10);
    nested.Kill();
    Frames(30);
    // The killed tween reports no completion, but its full second still counts: the callback waits
    // for update 30 instead of following the kill at 10.
    EXPECT_EQ(events, (std::vector<Event>{{"callback", 30}, {"end", 30}}));
}
