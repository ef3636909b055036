/*
 * Checks which swipes are recognised from a series of touches, and how the theme panels slide in
 * and out. Touch feeds one touch event and runs one frame; Swipes then picks the reported
 * directions out of the log. The sliding tests call the controllers' methods, let frames pass and
 * read the height of Bar, which the Animator on Themes moves between -300 and 0. SwipeDetector and
 * FullscreenController drive that same Animator.
 */
#include "zorvane/launch/SwipeDetector.hpp"

#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/launch/FullscreenController.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using engine::TouchPhase;

// The theme panels with a slide steered by "Direction", and the three bottom panels.
constexpr const char* kScene = R"({"name": "S", "objects": [
    {"name": "Swipe", "components": [{"type": "SwipeDetector", "fields": {
        "themesUi": "Themes", "particlePanel": "Particles", "effectPanel": "Effects", "musicPanel": "Music"}}]},
    {"name": "Full", "components": [{"type": "FullscreenController", "fields": {"anim": "Themes"}}]},
    {"name": "Themes", "components": [{"type": "Animator", "fields": {"controller": {
        "parameters": {"Direction": 1},
        "states": [{"name": "Slide", "speedParameter": "Direction",
                    "clip": {"length": 1, "curves": [{"path": "Bar", "property": "position.y", "keys": [[0, -300], [1, 0]]}]}}]}}}],
     "children": [{"name": "Bar"}]},
    {"name": "Particles"}, {"name": "Effects"}, {"name": "Music"}]})";

class SwipeDetectorTest : public ::testing::Test {
protected:
    SwipeDetectorTest()
    {
        world.Load(kScene);
        world.Frames(40); // the slide has played in
    }
    void Touch(TouchPhase phase, float x, float y)
    {
        // Each event carries touch id 0, so that a series of calls reads as one finger.
        world.engine.SetInput({{engine::Touch{0, phase, {x, y}}}, {}, 0.0f});
        world.Frames(1);
    }
    [[nodiscard]] float BarY() { return world.Object("Themes/Bar").LocalPosition().y; }
    [[nodiscard]] std::vector<std::string> Swipes() const
    {
        std::vector<std::string> found;
        for (const std::string& line : log.lines)
            if (line.rfind("Swipe ", 0) == 0) found.push_back(line);
        return found;
    }

    testing::LogCapture log;
    testing::World world;
};

// One drag: the touches are fed one per frame, and swipes lists the expected log lines in order.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Drag {
    const char* name;
    bool onlyAfterRelease;
    std::vector<std::pair<TouchPhase, engine::Vec2>> touches;
    std::vector<std::string> swipes;
};

// Each case gets a new fixture, so no start point or log line carries over from the drag before.
class SwipeJudging : public SwipeDetectorTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(SwipeJudging, LogsTheSwipesOfADrag)
{
    world.Object("Swipe").GetComponent<SwipeDetector>()->detectSwipeOnlyAfterRelease = GetParam().onlyAfterRelease;
    for (const auto& [phase, at] : GetParam().touches) Touch(phase, at.x, at.y);
    EXPECT_EQ(Swipes(), GetParam().swipes);
}

// The start point moves only when a swipe is reported. In the long rise, 100 to 125 is a swipe and
// 125 becomes the new start; 135 is just 10 further and is ignored; 150 is 25 further and swipes
// again; the release at 152 adds 2 and counts for nothing. The first case shows the start being
// kept: 115 is too short, but 125 is measured from 100. The larger of the two travels picks the
// direction, as in the release case, where 100 left outweighs 10 down.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeJudging,
    ::testing::Values(
        Drag{"ShortTravelIsIgnoredAndTheStartKept",
             false,
             {{TouchPhase::Began, {100, 100}}, {TouchPhase::Moved, {100, 115}}, {TouchPhase::Moved, {100, 125}}},
             {"Swipe UP"}},
        Drag{"EqualTravelBothWaysIsIgnored",
             false,
             {{TouchPhase::Began, {100, 100}}, {TouchPhase::Ended, {160, 160}}},
             {}},
        Drag{"ALongRiseSwipesOncePerThreshold",
             false,
             {{TouchPhase::Began, {100, 100}},
              {TouchPhase::Moved, {102, 125}},
              {TouchPhase::Moved, {104, 135}},
              {TouchPhase::Moved, {105, 150}},
              {TouchPhase::Ended, {105, 152}}},
             {"Swipe UP", "Swipe UP"}},
        Drag{"OnlyTheReleaseCountsWhenAsked",
             true,
             {{TouchPhase::Began, {300, 300}}, {TouchPhase::Moved, {250, 300}}, {TouchPhase::Ended, {200, 290}}},
             {"Swipe Left"}},
        Drag{"DownAndRight",
             false,
             {{TouchPhase::Began, {300, 300}}, {TouchPhase::Moved, {300, 250}}, {TouchPhase::Moved, {360, 250}}},
             {"Swipe Down", "Swipe Right"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeDetectorTest, TheSwitchHidesThePanelsThenBringsThemBack)
{
    auto& swipe = *world.Object("Swipe").GetComponent<SwipeDetector>();
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
    swipe.UpDownClick();
    EXPECT_TRUE(log.Contains("close Clicked"));
    // Checked before another frame runs: the panels are hidden within the call itself, while the
    // slide needs time.
    for (const char* panel : {"Particles", "Effects", "Music"}) EXPECT_FALSE(world.Object(panel).ActiveSelf()) << panel;
    // Gives the slide time to run back from 0 to its first key at -300. Its speed follows the
    // Direction parameter, so one clip serves both ways.
    world.Frames(40);
    EXPECT_FLOAT_EQ(BarY(), -300.0f) << "played backwards to its start";
    swipe.UpDownClick();
    EXPECT_TRUE(log.Contains("open Clicked"));
    world.Frames(40);
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
}

TEST_F(SwipeDetectorTest, ADirectCloseLeavesTheSwitchAsItWas)
{
    auto& swipe = *world.Object("Swipe").GetComponent<SwipeDetector>();
    // Closes without going through the switch. The method logs its own close line, which is why
    // two are counted below: one from here and one from the press.
    swipe.CloseFullScreen();
    world.Frames(40);
    swipe.UpDownClick(); // still the first press: it closes
    EXPECT_EQ(log.Count("close Clicked"), 2);
    EXPECT_EQ(log.Count("open Clicked"), 0);
    swipe.HideUpDownPanel(); // no panel set: nothing happens
}

TEST_F(SwipeDetectorTest, TheFullscreenControllerSlidesWithoutHidingPanels)
{
    auto& full = *world.Object("Full").GetComponent<FullscreenController>();
    full.CloseFullScreen();
    world.Frames(40);
    EXPECT_FLOAT_EQ(BarY(), -300.0f);
    // Effects is not wired to this controller, whose one field in the scene is the animator, so
    // closing moves Bar and leaves the panel active.
    EXPECT_TRUE(world.Object("Effects").ActiveSelf());
    full.OpenFullScreen();
    world.Frames(40);
    EXPECT_FLOAT_EQ(BarY(), 0.0f);
}

} // namespace
} // namespace zorvane
