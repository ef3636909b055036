/*
 * Drives a TweenManager by hand with fixed time steps and checks when tweens read, write, complete
 * and fall silent. Update is the clock, so a test creates tweens, counts updates, and looks at the
 * target and the handle in between. The fixture shares one manager and one target within a test;
 * the lifetime tests build their own, because there one side has to end early. Several tests stop
 * one update short of the end and then take the last one, which pins down the exact update.
 */
#include "engine/tween/TweenManager.hpp"

#include "engine/core/GameObject.hpp"
#include "support/CaseName.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zorvane::engine;

namespace {

// At this step a duration of d seconds takes 30 * d updates: 1 s is 30, 0.5 s is 15, 0.1 s is 3.
constexpr float kFrame = 1.0f / 30.0f;

// Being an Object lets it be the first argument of To. writes counts setter calls, which tells no
// write from a write of the same value.
struct Target : Object {
    float value = 0.0f;
    int writes = 0;
};

class Tweens : public ::testing::Test {
protected:
    TweenHandle Value(float end, float duration)
    {
        return tweens.To(
            target, [this] { return target.value; },
            [this](float v) {
                target.value = v;
                ++target.writes;
            },
            end, duration);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) tweens.Update(kFrame);
    }

    TweenManager tweens;
    Target target;
};

} // namespace

struct CompletionCase {
    int fps;
    float duration;
    // duration * fps rounded up, but at least 1: 0.2 s at 30 fps gives 6, while 0 s and 0.01 s
    // both give 1, since completing takes an update.
    int update; // 1-based update on which the tween completes
    friend std::ostream& operator<<(std::ostream& out, const CompletionCase& c)
    {
        return out << c.duration << " s at " << c.fps << " fps";
    }
};

class TweenCompletion : public ::testing::TestWithParam<CompletionCase> {};

// Deltas arrive as float: 1/25 and 1/50 round below the true value, 1/30 and 1/60 above,
// and the completion must land on the same update either way.
TEST_P(TweenCompletion, LandsOnTheUpdateWhereTimeReachesDuration)
{
    const CompletionCase c = GetParam();
    TweenManager tweens;
    Target target;
    int completions = 0;
    tweens
        .To(
            target, [&] { return target.value; }, [&](float v) { target.value = v; }, 0.3f, c.duration)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    // Runs update - 1 times. For a case with update 1 the loop does nothing, and the checks below
    // see the untouched value 0.
    for (int i = 1; i < c.update; ++i) tweens.Update(1.0f / static_cast<float>(c.fps));
    EXPECT_EQ(completions, 0);
    EXPECT_NE(target.value, 0.3f);
    tweens.Update(1.0f / static_cast<float>(c.fps));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target.value, 0.3f); // exactly, not from + (to - from) * 1
    tweens.Update(1.0f / static_cast<float>(c.fps));
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, TweenCompletion,
                         ::testing::Values(CompletionCase{30, 1.0f, 30}, CompletionCase{30, 0.2f, 6},
                                           CompletionCase{25, 1.0f, 25}, CompletionCase{50, 4.0f, 200},
                                           CompletionCase{60, 0.5f, 30}, CompletionCase{30, 0.0f, 1},
                                           CompletionCase{30, 0.01f, 1}),
                         zorvane::testing::PrintedName());

TEST_F(Tweens, ReadsTheStartValueAtItsFirstUpdate)
{
    Value(10.0f, 1.0f).SetEase(Ease::Linear);
    target.value = 4.0f; // after creation, before the first update
    Frames(15);
    // Halfway from 4 to 10 is 7; a start value read at creation would have been 0 and given 5.
    EXPECT_NEAR(target.value, 7.0f, 1e-4f);
}

TEST_F(Tweens, UsesOutQuadUnlessTold)
{
    Value(1.0f, 1.0f);
    Frames(15);
    // Out-quad is 1 - (1 - t)^2, so t = 0.5 gives 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(target.value, 0.75f, 1e-4f);
}

TEST_F(Tweens, WritesVectorAndColourEndValuesExactly)
{
    // Chosen so that from + (to - from) * 1 misses the end in float.
    GameObject object;
    object.SetLocalPosition({7.3f, 100.1f, -3.7f});
    const Vec3 endPosition{0.1f, -2.7f, 3.3f};
    const Color endColor{0.1f, 0.35f, 0.9f, 0.1f};
    Color color = Color::White();
    tweens.To(
        object, [&] { return object.LocalPosition(); }, [&](Vec3 p) { object.SetLocalPosition(p); }, endPosition, 0.5f);
    tweens.To(
        object, [&] { return color; }, [&](Color c) { color = c; }, endColor, 0.5f);
    Frames(14);
    EXPECT_NE(object.LocalPosition(), endPosition);
    EXPECT_NE(color, endColor);
    Frames(1);
    EXPECT_EQ(object.LocalPosition(), endPosition);
    EXPECT_EQ(color, endColor);
}

TEST_F(Tweens, PauseHoldsTheValueAndPlayResumesWhereItStopped)
{
    bool done = false;
    TweenHandle tween = Value(1.0f, 1.0f).OnComplete([&] { done = true; });
    Frames(10);
    tween.Pause();
    const float held = target.value;
    // Longer than the whole tween, so time that leaked in during the pause would complete it.
    Frames(40);
    EXPECT_EQ(target.value, held);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Frames(19);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(Tweens, KillStopsAtOnceWithoutCallbacks)
{
    int completions = 0;
    TweenHandle tween = Value(1.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(10);
    tween.Kill();
    const int writes = target.writes;
    Frames(40);
    EXPECT_EQ(target.writes, writes);
    EXPECT_EQ(completions, 0);
    // A killed tween ends in neither state, so a false IsPlaying does not mean that the end value
    // was reached.
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Tweens, KillAllStopsEveryTween)
{
    int completions = 0;
    // The handles are dropped here, which does not stop the tweens: the manager holds them until
    // KillAll.
    for (int i = 0; i < 3; ++i) Value(1.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(2);
    tweens.KillAll();
    Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Freed and merely destroyed targets: in neither case may the tween touch it again.
TEST(TweenLifetime, FreedTargetKillsTheTweenSilently)
{
    TweenManager tweens;
    auto target = std::make_unique<Target>();
    // The lambdas need a way to the value that does not go through the unique_ptr. It dangles
    // after the reset, so a later getter or setter call would touch freed memory.
    Target* raw = target.get();
    int calls = 0;
    TweenHandle tween = tweens.To(
        *target, [&] { return raw->value; },
        [&](float v) {
            raw->value = v;
            ++calls;
        },
        1.0f, 0.5f);
    tween.OnComplete([&] { ++calls; });
    tweens.Update(kFrame);
    target.reset();
    const int before = calls;
    for (int i = 0; i < 30; ++i) tweens.Update(kFrame);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenLifetime, DestroyedObjectIsNoLongerWritten)
{
    TweenManager tweens;
    GameObject object;
    bool completed = false;
    tweens
        .To(
            object, [&] { return object.LocalScale(); }, [&](Vec3 s) { object.SetLocalScale(s); }, Vec3{2, 2, 2}, 1.0f)
        .OnComplete([&] { completed = true; });
    tweens.Update(kFrame);
    object.MarkDestroyedTree(); // destroyed this frame, freed at its end
    // The object itself still exists, so its scale can be read; the tween must go by the mark, not
    // by freed memory.
    const Vec3 scale = object.LocalScale();
    for (int i = 0; i < 40; ++i) tweens.Update(kFrame);
    EXPECT_EQ(object.LocalScale(), scale);
    EXPECT_FALSE(completed);
}

TEST(TweenLifetime, HandlesOutliveTheManager)
{
    Target target;
    TweenHandle tween;
    {
        TweenManager tweens;
        tween = tweens.To(
            target, [&] { return target.value; }, [&](float v) { target.value = v; }, 1.0f, 1.0f);
    }
    // Each call must accept a handle whose manager is gone and still return something to chain on.
    tween.Pause().Play().OnComplete([] {}).Kill();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsComplete());
}

TEST_F(Tweens, TweenMadeInACallbackFirstAdvancesOnTheNextUpdate)
{
    TweenHandle second;
    float other = 0.0f;
    Value(1.0f, 0.1f).OnComplete([&] {
        second = tweens
                     .To(
                         target, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f)
                     .SetEase(Ease::Linear);
    });
    Frames(3);
    ASSERT_TRUE(second.IsPlaying());
    // second exists but has not moved: had it joined the running update, other would be 1/3
    // already. Update 4 brings 1/3 and update 6 completes it.
    EXPECT_EQ(other, 0.0f);
    Frames(1);
    EXPECT_NEAR(other, 1.0f / 3.0f, 1e-4f);
    Frames(2);
    EXPECT_TRUE(second.IsComplete());
}

TEST_F(Tweens, CallbackKillingALaterTweenStopsItBeforeItsTurn)
{
    float other = 0.0f;
    TweenHandle later;
    // later is captured by reference because the handle is assigned only afterwards. The zero
    // duration makes this tween complete on the first update, before the one created after it gets
    // its turn.
    Value(1.0f, 0.0f).OnComplete([&] { later.Kill(); });
    later = tweens.To(
        target, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    Frames(5);
    EXPECT_EQ(other, 0.0f);
    EXPECT_FALSE(later.IsPlaying());
}

TEST_F(Tweens, ThrowingCallbackIsLoggedAndTheOthersStillRun)
{
    zorvane::testing::LogCapture log;
    bool secondRan = false;
    bool otherCompleted = false;
    // A second OnComplete adds a callback and does not replace the first, so both belong to one
    // tween.
    Value(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom"); }).OnComplete([&] { secondRan = true; });
    Value(1.0f, 0.1f).OnComplete([&] { otherCompleted = true; });
    EXPECT_NO_THROW(Frames(3));
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(otherCompleted);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Engine: tween completion callback threw: boom");
}

TEST_F(Tweens, ThrowingSetterIsLoggedAndTheTweenStillCompletes)
{
    zorvane::testing::LogCapture log;
    bool completed = false;
    tweens
        .To(
            target, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad"); }, 1.0f, 0.1f)
        .OnComplete([&] { completed = true; });
    EXPECT_NO_THROW(Frames(3));
    EXPECT_TRUE(completed);
    ASSERT_FALSE(log.lines.empty());
    // The setter may be called on several updates, so the first line is checked and the count left
    // open.
    EXPECT_EQ(log.lines[0], "Engine: tween setter threw: bad");
}

TEST(ManyTweens, TenThousandCompleteOnTheirUpdate)
{
    TweenManager tweens;
    Target target;
    std::vector<float> values(10000, 0.0f);
    int completions = 0;
    // i is captured by value: a reference to the loop counter would dangle once the loop ends.
    // Each tween writes its own slot of values.
    for (size_t i = 0; i < values.size(); ++i)
        tweens
            .To(
                target, [&, i] { return values[i]; }, [&, i](float v) { values[i] = v; }, 1.0f, 1.0f)
            .OnComplete([&] { ++completions; });
    for (int i = 0; i < 29; ++i) tweens.Update(kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), values.size());
    tweens.Update(kFrame);
    EXPECT_EQ(completions, 10000);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), 10000);
}
