/*
 * Loads small JSON scenes that hold an animator and an event recorder, runs them frame by frame
 * and checks what playback does to properties, time and events. A shared scene base registers the
 * types and builds the scene, and the fixtures join it to plain or parameterized tests. A test
 * steers the loaded animator through its parameters and Play, advances the world, then reads back
 * the object and the recorded calls. One frame lasts 1/30 s, so 15 frames are half a second, and
 * the expected numbers follow from that. Loading starts the first state by itself if the object is
 * active and the component enabled.
 */
#include "engine/animation/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::engine {
namespace {

using Calls = std::vector<std::string>;

// Receives animation events on the animator's object, in the order they arrive.
class EventRecorder : public Behaviour {
public:
    // One list for all three operations, so that a test can check their order across operations
    // and not just their counts.
    Calls calls;
    void Mark(const std::string& text) { calls.push_back("Mark " + text); }
    void Ping() { calls.push_back("Ping"); }
    // Hides its object and shows it again at once, as an intro's closing event does.
    void Blink()
    {
        // Noted before the switch, because showing the object restarts the animator while this
        // event is still being delivered.
        calls.push_back("Blink");
        Owner().SetActive(false);
        Owner().SetActive(true);
    }
};

// A scene with root "Root" and under it object "A", which carries the animator and a recorder.
class AnimatorScene {
protected:
    AnimatorScene()
    {
        // Load names both component types as strings, so they must be registered before it. gtest
        // builds a new fixture for each test, so this runs again each time.
        RegisterAnimationTypes();
        Registry::Define<EventRecorder>("EventRecorder")
            .Op("Mark", &EventRecorder::Mark)
            .Op("Ping", &EventRecorder::Ping)
            .Op("Blink", &EventRecorder::Blink);
    }

    // `a` and `root` are extra object keys; `component` extra keys of the Animator component.
    Animator& Load(const std::string& controller, const std::string& a = R"("position": [5, 0, 7])",
                   const std::string& root = R"("active": true)", const std::string& component = "")
    {
        // The pieces are pasted in as raw text. `a` and `root` sit between commas, so they must be
        // non-empty and carry no comma at either end; `component` follows a finished value, so it
        // is either empty or starts with its own comma.
        world.Load(R"({"name": "S", "objects": [{"name": "Root", )" + root + R"(, "children": [{"name": "A", )" + a +
                   R"(, "components": [{"type": "Animator")" + component + R"(, "fields": {"controller": )" +
                   controller + R"(}}, {"type": "EventRecorder"}]}]}]})");
        return *Object().GetComponent<Animator>();
    }
    // Takes a path relative to "A": "Star" becomes "Root/A/Star", and an empty path gives "A"
    // itself.
    GameObject& Object(const std::string& below = "")
    {
        return world.Object(below.empty() ? "Root/A" : "Root/A/" + below);
    }
    // Hands out the recorder's own list rather than a copy, so a test can clear it between two
    // phases.
    Calls& Recorded() { return Object().GetComponent<EventRecorder>()->calls; }

    testing::World world;
};

// The scene base does not derive from a gtest class, so that it can be joined to Test here and to
// TestWithParam below without inheriting Test twice.
class AnimatorTest : public AnimatorScene, public ::testing::Test {};

// "Move" takes one second to move "A" from x 0 to x 30, at a speed steered by "Direction".
constexpr const char* kMove = R"({"parameters": {"Direction": 1}, "states": [
    {"name": "Move", "speedParameter": "Direction", "clip": {"length": 1,
      "curves": [{"property": "position.x", "keys": [[0, 0], [1, 30]]}],
      "events": [{"time": 0, "operation": "Ping"}, {"time": 0.35, "operation": "Mark", "text": "a"},
                 {"time": 0.65, "operation": "Mark", "text": "b"}, {"time": 1, "operation": "Mark", "text": "end"}]}},
    {"name": "Other", "clip": {"length": 2}}]})";

TEST_F(AnimatorTest, CurvesInterpolateBetweenKeysAndHoldOutsideThem)
{
    // Two keys share the time 1.0, which makes a jump: the curve climbs towards 30 but continues
    // from 50.
    Animator& animator = Load(R"({"states": [{"name": "Move", "clip": {"length": 2, "curves": [
        {"property": "position.x", "keys": [[0.5, 10], [1.0, 30], [1.0, 50], [1.5, 0]]}]}}]})");
    struct Sample {
        float time;
        float x;
    };
    // At 0.25 s the first key's 10 holds; 0.75 s is halfway from 10 to 30, so 20; at exactly 1.0 s
    // the later of the two keys wins with 50; 1.25 s is halfway from 50 to 0, so 25; after 1.5 s
    // the last key's 0 holds.
    const Sample samples[] = {{0.0f, 10.0f},  {0.25f, 10.0f}, {0.75f, 20.0f}, {1.0f, 50.0f},
                              {1.25f, 25.0f}, {1.5f, 0.0f},   {2.0f, 0.0f}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.time);
        // Play takes a normalized time, so seconds are divided by the clip length of 2.
        animator.Play("Move", -1, s.time / 2.0f); // writes at once, before any tick
        EXPECT_NEAR(Object().LocalPosition().x, s.x, 1e-4f);
    }
    // A quarter of 2 s is 0.5 s. Six frames add 0.2 s, and 0.2 of the 0.5 s between the keys gives
    // 10 + 20 * 0.4 = 18.
    animator.Play("Move", -1, 0.25f);
    world.Frames(6); // from 0.5 s to 0.7 s
    EXPECT_NEAR(Object().LocalPosition().x, 18.0f, 1e-3f);
}

TEST_F(AnimatorTest, CurvesDriveEachPropertyOfTheirTargetOnly)
{
    // Several curves share one target but drive different parts of it, so a curve that wrote back
    // a whole vector or colour from stale values would spoil its neighbours.
    Animator& animator = Load(R"({"states": [{"name": "Pose", "clip": {"length": 1, "curves": [
        {"path": "Body/Face", "property": "position.y", "keys": [[0, 0], [1, 20]]},
        {"path": "Body/Face", "property": "scale.x", "keys": [[0, 1], [1, 3]]},
        {"path": "Body/Face", "property": "scale.z", "keys": [[0, 1], [1, 5]]},
        {"path": "Body/Face", "property": "rotation.z", "keys": [[0, 0], [1, 180]]},
        {"path": "Body/Face", "property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"path": "Caption", "property": "alpha", "keys": [[0, 0], [1, 0.8]]},
        {"path": "", "property": "position.z", "keys": [[0, 0], [1, -4]]}]}}]})",
                              R"("position": [5, 0, 7], "children": [
        {"name": "Body", "children": [{"name": "Face", "position": [3, 0, 2], "components": [{"type": "Image"}]}]},
        {"name": "Caption", "components": [{"type": "RichText"}]}])");
    // Half of a one-second clip, so each curve stands midway between its two keys.
    animator.Play("Pose", -1, 0.5f);

    const GameObject& face = Object("Body/Face");
    // Only y comes from a curve; x 3 and z 2 are the values the scene gave the object. The same
    // goes for scale y below.
    EXPECT_EQ(face.LocalPosition(), (Vec3{3, 10, 2}));
    EXPECT_EQ(face.LocalScale(), (Vec3{2, 1, 3}));
    EXPECT_NEAR(face.LocalRotation().ToEuler().z, 90.0f, 1e-3f);
    // The alpha curve works on the component's colour and leaves red, green and blue alone. It
    // finds an Image here and a RichText on "Caption".
    EXPECT_EQ(face.GetComponent<Image>()->color, (Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(Object("Caption").GetComponent<RichText>()->color.a, 0.4f);
    // The empty path means the animator's own object: z is halfway from 0 to -4, while x and y
    // keep their loaded values.
    EXPECT_EQ(Object().LocalPosition(), (Vec3{5, 0, -2}));
}

TEST_F(AnimatorTest, CurveWithNothingToAnimateIsLoggedOnce)
{
    // Captures from before the load, since the state starts, and writes its curves, while the
    // scene is loading.
    testing::LogCapture log;
    // Two ways to have no target: the path leads to no object, or the object is there but has
    // neither an Image nor a RichText whose alpha could change.
    Load(R"({"states": [{"name": "S", "clip": {"length": 1, "curves": [
        {"path": "Missing", "property": "position.x", "keys": [[0, 1]]},
        {"path": "", "property": "alpha", "keys": [[0, 1]]}]}}]})");
    // Several frames, because the message must not be repeated whenever the curves are applied.
    world.Frames(5);
    EXPECT_EQ(log.Count("Animator on 'A': nothing to animate at 'Missing'"), 1);
    EXPECT_EQ(log.Count("Animator on 'A': nothing to animate at ''"), 1);
}

TEST_F(AnimatorTest, DirectionMinusOnePlaysBackwardsFromPointEight)
{
    Animator& animator = Load(kMove);
    // 1.33 s of a one-second clip, so the state is clamped at its end before the direction turns.
    world.Frames(40);
    ASSERT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);

    animator.SetFloat("Direction", -1.0f);
    // An empty name means the current state. The explicit time moves it away from the end, and x
    // follows at once: 0.8 * 30 = 24.
    animator.Play("", -1, 0.8f);
    EXPECT_NEAR(Object().LocalPosition().x, 24.0f, 1e-4f);
    // 0.2 s at speed -1 takes 0.8 back to 0.6, so x is 18.
    world.Frames(6);
    EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-4f);
    EXPECT_NEAR(Object().LocalPosition().x, 18.0f, 1e-3f);

    // Forwards again: the replay keeps the time and the new direction takes over.
    animator.SetFloat("Direction", 1.0f);
    // Without a time argument, replaying the current state does not rewind it; three frames then
    // add 0.1.
    animator.Play("");
    EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-4f);
    world.Frames(3);
    EXPECT_NEAR(animator.NormalizedTime(), 0.7f, 1e-4f);
}

TEST_F(AnimatorTest, ReplayKeepsTheTimeAndAnotherStateStartsOver)
{
    Animator& animator = Load(kMove);
    world.Frames(15);
    // The empty name and the state's own name must behave alike: both count as a replay and keep
    // the time at 0.5.
    for (const std::string name : {"", "Move"}) {
        SCOPED_TRACE(name);
        animator.Play(name);
        EXPECT_EQ(animator.CurrentStateName(), "Move");
        EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
    }
    animator.Play("Other");
    EXPECT_EQ(animator.CurrentStateName(), "Other");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);

    testing::LogCapture log;
    // An unknown name is logged and leaves the running state in place instead of stopping
    // playback.
    animator.Play("Missing");
    EXPECT_TRUE(log.Contains("Animator on 'A': no state 'Missing'"));
    EXPECT_EQ(animator.CurrentStateName(), "Other");
}

// One way to run past an end of the clip; the test runs it for 45 frames, which is 1.5 s.
struct EndCase {
    std::string name;
    bool loop;
    float direction;
    float start;  // normalized
    float finish; // normalized, after 1.5 s
};

// The same scene helpers, run once per EndCase.
class AnimatorEnds : public AnimatorScene, public ::testing::TestWithParam<EndCase> {};

TEST_P(AnimatorEnds, NonLoopingStateClampsAndLoopingStateWraps)
{
    const EndCase& c = GetParam();
    Animator& animator = Load(std::string(R"({"parameters": {"Direction": 1}, "states": [{"name": "Move",
        "speedParameter": "Direction", "loop": )") +
                              (c.loop ? "true" : "false") + R"(, "clip": {"length": 1,
        "curves": [{"property": "position.x", "keys": [[0, 0], [1, 30]]}]}}]})");
    // The parameter is set before Play so that all 45 frames run at the case's speed.
    animator.SetFloat("Direction", c.direction);
    animator.Play("Move", -1, c.start);
    world.Frames(45);
    EXPECT_NEAR(animator.NormalizedTime(), c.finish, 1e-4f);
    // The curve is a straight line from 0 to 30, so x shows that the pose was taken at the clamped
    // or wrapped time too.
    EXPECT_NEAR(Object().LocalPosition().x, 30.0f * c.finish, 1e-3f);
}

// Loops wrap in both directions: 0 + 1.5 leaves 0.5, and 0.25 - 1.5 = -1.25 wraps to 0.75. Neither
// lands on a whole pass, where 0 and 1 would be hard to tell apart.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEnds,
                         ::testing::Values(EndCase{"ForwardsStopsAtTheEnd", false, 1.0f, 0.0f, 1.0f},
                                           EndCase{"BackwardsStopsAtTheStart", false, -1.0f, 0.5f, 0.0f},
                                           EndCase{"LoopForwards", true, 1.0f, 0.0f, 0.5f},
                                           EndCase{"LoopBackwards", true, -1.0f, 0.25f, 0.75f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnimatorTest, EventsFireOnceEachAsPlaybackPassesThem)
{
    Load(kMove);
    // An event at time 0 belongs to the first tick, although playback starts exactly on it.
    world.Frames(1);
    EXPECT_EQ(Recorded(), (Calls{"Ping"}));
    world.Frames(60); // well past the end, where the state stays clamped
    EXPECT_EQ(Recorded(), (Calls{"Ping", "Mark a", "Mark b", "Mark end"}));
}

TEST_F(AnimatorTest, EventsFireInReverseOrderWhenPlayedBackwards)
{
    // Playing to the end first also records the forward events, which is why the list is cleared
    // for each case.
    Animator& animator = Load(kMove);
    world.Frames(40);
    struct Case {
        float direction;
        int frames;
    };
    // At -1 the events fall into different frames. At -30 one frame covers a whole second, so a
    // single tick has to sort them backwards itself and still fire the one at 0, where playback
    // clamps.
    for (const Case c : {Case{-1.0f, 60}, Case{-30.0f, 1}}) { // one frame at -30 passes them all at once
        SCOPED_TRACE(c.direction);
        Recorded().clear();
        animator.SetFloat("Direction", c.direction);
        animator.Play("", -1, 0.8f);
        world.Frames(c.frames);
        EXPECT_EQ(Recorded(), (Calls{"Mark b", "Mark a", "Ping"})); // "end" lies behind 0.8
    }
}

TEST_F(AnimatorTest, LoopFiresItsEventsOncePerPassEvenWhenATickSpansPasses)
{
    const std::string loop = R"({"parameters": {"Rate": 1}, "states": [{"name": "Spin", "loop": true,
        "speedParameter": "Rate", "clip": {"length": 0.5, "events": [
        {"time": 0, "operation": "Ping"}, {"time": 0.25, "operation": "Mark", "text": "mid"}]}}]})";
    Animator& animator = Load(loop);
    world.Frames(40); // 1.33 s: into the third pass
    // Passes begin at 0, 0.5 and 1.0 s. The third reaches its middle at 1.25 s, just before
    // playback stops at 1.33 s.
    EXPECT_EQ(Recorded(), (Calls{"Ping", "Mark mid", "Ping", "Mark mid", "Ping", "Mark mid"}));

    Recorded().clear();
    // The jump starts 0.33 s into a pass and covers 1 s, so on the unwrapped time line it crosses
    // 0.5, 0.75, 1.0 and 1.25: two starts and two middles, in that order.
    animator.SetFloat("Rate", 30.0f); // one frame is now two whole passes
    world.Frames(1);
    EXPECT_EQ(Recorded(), (Calls{"Ping", "Mark mid", "Ping", "Mark mid"}));
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedAndOthersStillFire)
{
    testing::LogCapture log;
    // The unhandled event comes first, so the test shows that it does not stop the later one.
    Load(R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0.1, "operation": "Nobody"}, {"time": 0.2, "operation": "Ping"}]}}]})");
    world.Frames(40);
    EXPECT_EQ(log.Count("Animator on 'A': no receiver for the event 'Nobody'"), 1);
    EXPECT_EQ(Recorded(), (Calls{"Ping"}));
}

TEST_F(AnimatorTest, ActiveCurveSwitchesTheFlagWhereItCrossesOneHalf)
{
    // The curve rises evenly from 0 to 1, so its value equals the time in seconds. The checks sit
    // one frame either side of 0.5 and avoid the exact middle.
    Animator& animator = Load(R"({"parameters": {"Direction": 1}, "states": [{"name": "Show",
        "speedParameter": "Direction", "clip": {"length": 1,
        "curves": [{"path": "Star", "property": "active", "keys": [[0, 0], [1, 1]]}]}}]})",
                              R"("children": [{"name": "Star"}])");
    GameObject& star = Object("Star");
    EXPECT_FALSE(star.ActiveSelf()); // written when the state started
    world.Frames(14);                // 0.47 s
    EXPECT_FALSE(star.ActiveSelf());
    world.Frames(2); // 0.53 s
    EXPECT_TRUE(star.ActiveSelf());
    animator.SetFloat("Direction", -1.0f);
    // Two frames back lead from 0.53 to 0.47 s, so the flag also turns off again on the way down.
    world.Frames(2);
    EXPECT_FALSE(star.ActiveSelf());
}

TEST_F(AnimatorTest, ShowingAgainRestartsTheDefaultStateWithDefaultParameters)
{
    Animator& animator = Load(kMove);
    world.Frames(20);
    // Moves parameter, state and time away from their defaults, so that each of them has something
    // to be reset.
    animator.SetFloat("Direction", 0.5f);
    animator.Play("Other");
    Object().SetActive(false);
    world.Frames(5);
    // Drops the calls of the first 20 frames; only what fires after the object is shown again
    // counts.
    Recorded().clear();

    Object().SetActive(true);
    // Checked without a frame in between: showing the object starts the state and writes its pose
    // within SetActive.
    EXPECT_EQ(animator.CurrentStateName(), "Move");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_EQ(Object().LocalPosition().x, 0.0f);
    EXPECT_EQ(animator.GetFloat("Direction"), 1.0f);
    world.Frames(1);
    EXPECT_EQ(Recorded(), (Calls{"Ping"})); // the start of the clip is passed again
}

TEST_F(AnimatorTest, HidingAndShowingFromAnEventRestartsAtOnce)
{
    Animator& animator = Load(R"({"states": [{"name": "Intro", "clip": {"length": 1,
        "curves": [{"property": "position.x", "keys": [[0, 0], [1, 30]]}],
        "events": [{"time": 0.45, "operation": "Blink"}, {"time": 0.45, "operation": "Mark", "text": "late"}]}}]})");
    // Frame 13 ends at 0.433 s and frame 14 at 0.467 s, so the event at 0.45 s fires in the last
    // of these frames.
    world.Frames(14);
    EXPECT_EQ(Recorded(), (Calls{"Blink"})); // the rest of the abandoned pass does not fire
    // The restart happens inside the tick that fired the event. That tick must not go on to write
    // its own time or pose over the fresh start.
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_EQ(Object().LocalPosition().x, 0.0f);
    world.Frames(14);
    EXPECT_EQ(Recorded(), (Calls{"Blink", "Blink"}));
}

// One reason for an animator to stay idle, given as scene text in the form Load expects.
struct DormantCase {
    std::string name;
    std::string root;      // keys of "Root"
    std::string component; // keys of the Animator component
};

class DormantAnimator : public AnimatorScene, public ::testing::TestWithParam<DormantCase> {};

TEST_P(DormantAnimator, DoesNotAdvanceUntilActiveAndEnabled)
{
    Animator& animator = Load(kMove, R"("position": [5, 0, 7])", GetParam().root, GetParam().component);
    world.Frames(30);
    // Still the position from the scene: had the state started, its first key would have moved x
    // to 0.
    EXPECT_EQ(Object().LocalPosition().x, 5.0f);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(animator.CurrentStateName(), "");

    // Each case needs only one of these two calls; the other changes nothing, so both cases can
    // share the body.
    world.Object("Root").SetActive(true);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.CurrentStateName(), "Move");
    // Time counts from the wake-up, not from the load: 0.5 s has passed the events at 0 and 0.35
    // but not the one at 0.65.
    world.Frames(15);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(Recorded(), (Calls{"Ping", "Mark a"}));
}

// The second case's component text starts with a comma because Load pastes it directly behind the
// type.
INSTANTIATE_TEST_SUITE_P(Cases, DormantAnimator,
                         ::testing::Values(DormantCase{"InactiveParent", R"("active": false)", ""},
                                           DormantCase{"DisabledComponent", R"("active": true)",
                                                       R"(, "enabled": false)"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zorvane::engine
