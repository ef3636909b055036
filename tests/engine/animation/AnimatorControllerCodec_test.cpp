/*
 * Checks how an Animator's controller is read from JSON, both inside a scene and directly. The
 * malformed cases place a broken controller in a scene, load it, and look for a log line that
 * names the faulty spot, then for an Animator that exists but is empty. The last test calls
 * ReadAnimatorController on a valid controller and checks the default values and the ordering by
 * time.
 */
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorControllerCodec.hpp"
#include "support/CaseName.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::engine {
namespace {

// The controller is raw JSON pasted into the scene, so it must be well formed by itself. The
// logLine also gives the test its name, so no two cases may share one.
struct MalformedCase {
    std::string controller;
    std::string logLine;
};

class AnimatorControllerReading : public ::testing::TestWithParam<MalformedCase> {
protected:
    // Comes before any Load, so that the scene can name the Animator type.
    AnimatorControllerReading() { RegisterAnimationTypes(); }
    testing::World world;
};

TEST_P(AnimatorControllerReading, MalformedControllerIsLoggedAndLeavesAnEmptyAnimator)
{
    // Starts capturing before the load, which is when the line is logged.
    testing::LogCapture log;
    world.Load(R"({"name": "S", "objects": [{"name": "A", "components": [
        {"type": "Animator", "fields": {"controller": )" +
               GetParam().controller + "}}]}]}");
    // Runs the Animator as well, since having no state to play must also hold up over several
    // frames.
    world.Frames(3);

    EXPECT_TRUE(log.Contains("Scene test: Animator controller: " + GetParam().logLine))
        << ::testing::PrintToString(log.lines);
    const Animator* animator = world.Object("A").GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Nothing read before the fault is kept. The case with a valid "Direction" and a good first
    // state still ends with neither.
    EXPECT_TRUE(animator->controller.states.empty());
    EXPECT_TRUE(animator->controller.parameters.empty());
    EXPECT_EQ(animator->CurrentStateName(), "");
}

// Placed ahead of a faulty state, so the message has to say states[1] and a reader that always
// reported index 0 would fail.
constexpr const char* kGoodState = R"({"name": "Good", "clip": {"length": 1}})";

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerReading,
    ::testing::Values(
        MalformedCase{R"("Open")", "must be an object"},
        MalformedCase{R"({"parameters": {"Direction": "up"}})", "parameter 'Direction' must be a number"},
        MalformedCase{R"({"states": {"name": "Open"}})", "\"states\" must be a list"},
        MalformedCase{std::string(R"({"parameters": {"Direction": 1}, "states": [)") + kGoodState +
                          R"(, {"name": "Open"}]})",
                      "states[1]: needs \"clip\""},
        MalformedCase{std::string(R"({"states": [)") + kGoodState + ", " + kGoodState + "]}",
                      "states[1]: a second state named 'Good'"},
        MalformedCase{R"({"states": [{"name": "Open", "speedParameter": "Direction", "clip": {"length": 1}}]})",
                      "states[0]: no parameter 'Direction'"},
        MalformedCase{R"({"states": [{"name": "Open", "clip": {"length": -1}}]})",
                      "states[0]: clip: \"length\" must not be negative"},
        MalformedCase{R"({"states": [{"name": "Open", "clip": {"length": 1,
                     "curves": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
                      "states[0]: clip: curves[0]: unknown property 'colour'"},
        MalformedCase{R"({"states": [{"name": "Open", "clip": {"length": 1,
                     "curves": [{"property": "alpha", "keys": [[0, 1], [1, 0, 2]]}]}}]})",
                      "states[0]: clip: curves[0]: keys[1]: must be [time, value]"},
        MalformedCase{R"({"states": [{"name": "Open", "clip": {"length": 1, "events": [{"time": 0.5}]}}]})",
                      "states[0]: clip: events[0]: needs \"operation\""},
        MalformedCase{R"({"states": [{"name": "Open", "clip": {"length": 1,
                     "events": [{"time": 1.5, "operation": "ClosingTheme"}]}}]})",
                      "states[0]: clip: events[0]: \"time\" is outside the clip"},
        MalformedCase{std::string(R"({"defaultState": "Close", "states": [)") + kGoodState + "]}",
                      "no state 'Close' to start in"}),
    [](const auto& info) { return testing::CaseName(info.param.logLine); });

TEST(AnimatorControllerRead, KeepsTheNamedDefaultStateAndOrdersKeysAndEventsByTime)
{
    std::string error;
    // Keys and events are written out of order on purpose, and the default state is not the first
    // one.
    const auto controller = ReadAnimatorController(nlohmann::json::parse(R"({"defaultState": "Second", "states": [
        {"name": "First", "clip": {"length": 1}},
        {"name": "Second", "clip": {"length": 2, "curves": [{"property": "scale.y", "keys": [[2, 0], [0, 4], [1, 8]]}],
         "events": [{"time": 1.5, "operation": "Late"}, {"time": 0.5, "operation": "Early"}]}}]})"),
                                                   error);
    ASSERT_TRUE(controller) << error;
    EXPECT_EQ(controller->defaultState, "Second");
    const AnimatorState& second = controller->states.at(1);
    // Speed, loop and the curve's path are absent from the JSON, so these are the defaults.
    EXPECT_EQ(second.speed, 1.0f);
    EXPECT_FALSE(second.loop);
    EXPECT_EQ(second.clip.curves.at(0).path, "");
    // In time order the keys are 4 at 0 s, 8 at 1 s and 0 at 2 s. Halfway between the first two, a
    // straight line gives 4 + 0.5 * 4 = 6.
    EXPECT_FLOAT_EQ(second.clip.curves.at(0).Evaluate(0.5f), 6.0f);
    EXPECT_EQ(second.clip.events.at(0).operation, "Early");
    // An event without text stays distinct from one whose text is empty.
    EXPECT_FALSE(second.clip.events.at(0).text.has_value());
}

} // namespace
} // namespace zorvane::engine
