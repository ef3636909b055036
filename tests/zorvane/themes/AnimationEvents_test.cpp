#include "zorvane/themes/AnimationEvents.hpp"

#include "engine/animation/Animator.hpp"
#include "zorvane/export/SavingController.hpp"
#include "zorvane/themes/IntroScenes.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using nlohmann::json;

// An edit screen whose classic intro carries the events, a second text style, and the neon
// intro's "NeonTheme" and "IntroBG".
json Scene()
{
    json scene = testing::intro_scenes::EditScene();
    // Index 4 is "Intros" in the object list EditScene() builds, and its children follow the order
    // of Intros(): 0 is classic, 1 is neon. Reordering either list would send these additions to
    // other objects.
    json& intros = scene["objects"][4]["children"];
    intros[0]["components"].push_back({{"type", "AnimationEvents"}, {"fields", {{"style", "Intros/Classic/Style"}}}});
    intros[0]["children"].push_back({{"name", "Style"}, {"active", false}});
    intros[1]["components"].push_back({{"type", "AnimationEvents"}});
    intros[1]["children"].push_back(
        {{"name", "NeonTheme"}, {"children", {{{"name", "IntroBG"}, {"components", {{{"type", "Image"}}}}}}}});
    return scene;
}

class AnimationEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.LoadScene(Scene());
        world.Object("Intros/Classic").SetActive(true);
        world.Object("Intros/Neon").SetActive(true);
        classic = &world.Get<AnimationEvents>("Intros/Classic");
        neon = &world.Get<AnimationEvents>("Intros/Neon");
    }

    // Declared before the world, so it is built first and destroyed last and is there for whatever
    // the world logs in between.
    testing::LogCapture log;
    testing::IntroWorld world;
    AnimationEvents* classic = nullptr;
    AnimationEvents* neon = nullptr;
};

// FirstTime is true at the start. Call 1 finds it true, shows the style and clears it; call 2
// finds it false, leaves the style alone and sets it again.
TEST_F(AnimationEventsTest, TheSecondStyleShowsOnEveryOtherCallStartingWithTheFirst)
{
    engine::GameObject& style = world.Object("Intros/Classic/Style");
    const struct {
        bool shows;
        bool firstTimeAfter;
    } calls[] = {{true, false}, {false, true}, {true, false}, {false, true}};
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        // Hidden before each call, so a visible style can come from that call alone.
        style.SetActive(false);
        log.Clear();
        classic->EnableStyle1Text("unused");
        EXPECT_EQ(style.ActiveSelf(), calls[i].shows);
        EXPECT_EQ(log.Count("enable"), calls[i].shows ? 1 : 0);
        EXPECT_EQ(classic->FirstTime, calls[i].firstTimeAfter);
    }
}

// The phase is the reverse of the style's: call 1 leaves the theme open and FirstTime1 false, call
// 2 closes it and sets FirstTime1 to true, so the flag equals "closes" after each call.
TEST_F(AnimationEventsTest, TheNeonIntroClosesOnEverySecondCall)
{
    engine::GameObject& neonTheme = world.Object("Intros/Neon/NeonTheme");
    for (int call = 1; call <= 4; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        neonTheme.SetActive(true);
        log.Clear();
        neon->ClosingNeonTheme();
        const bool closes = call % 2 == 0;
        EXPECT_EQ(neonTheme.ActiveSelf(), !closes);
        EXPECT_EQ(log.Count("close"), closes ? 1 : 0);
        EXPECT_EQ(neon->FirstTime1, closes);
    }
}

TEST_F(AnimationEventsTest, AnIntroShownAgainStartsItsAlternationsOver)
{
    // A play cut short after its first events (saved right after choosing): the next play's
    // first events are its first again, so the neon intro does not close as it opens.
    engine::GameObject& neonTheme = world.Object("Intros/Neon/NeonTheme");
    neon->ClosingNeonTheme();
    classic->EnableStyle1Text("unused");
    // Makes sure the alternation is halfway, since otherwise the next call would leave the theme
    // open even without a reset.
    ASSERT_FALSE(neon->FirstTime1);
    for (const char* path : {"Intros/Neon", "Intros/Classic"}) {
        world.Object(path).SetActive(false);
        world.Object(path).SetActive(true);
    }
    log.Clear();
    neon->ClosingNeonTheme();
    EXPECT_TRUE(neonTheme.ActiveSelf());
    EXPECT_EQ(log.Count("close"), 0);
    // The call before the restart had shown the style, so it is hidden again to let the next call
    // prove itself.
    world.Object("Intros/Classic/Style").SetActive(false);
    classic->EnableStyle1Text("unused");
    EXPECT_TRUE(world.Object("Intros/Classic/Style").ActiveSelf()) << "the style shows on the first call";
}

TEST_F(AnimationEventsTest, TheEndOfAnIntroHidesItOnTheEditScreenAndRestartsItOverTheIntroScene)
{
    engine::GameObject& intro = world.Object("Intros/Classic");
    const auto& animator = world.Get<engine::Animator>("Intros/Classic");
    world.RunUntil(1.0);
    classic->ClosingTheme();
    EXPECT_FALSE(intro.ActiveSelf()) << "the edit screen is in front";
    EXPECT_TRUE(log.Contains("Closing Object6"));

    intro.SetActive(true);
    world.Object("ThemeUI").SetActive(false); // the intro scene is in front
    // The intro was shown again at about 1.0, so by 2.0 it has played one of its two seconds, near
    // 0.5; the bound of 0.4 leaves room for frame steps. Without this progress, the zero below
    // would prove nothing.
    world.RunUntil(2.0);
    ASSERT_GT(animator.NormalizedTime(), 0.4f);
    classic->ClosingTheme();
    EXPECT_TRUE(intro.ActiveSelf());
    EXPECT_EQ(animator.NormalizedTime(), 0.0f) << "shown again, its animation starts over";
}

TEST_F(AnimationEventsTest, TheEndOfAnIntroRestartsTheSlideshowOnlyWhileSaving)
{
    // Without photos the restart says so: "ImageController Count 1 ".
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "saving" : "not saving");
        SavingController::Instance->saveStart = saving;
        // The round before closed it. FirstTime1 needs no such care, as two calls a round bring it
        // back to where it began.
        world.Object("Intros/Neon/NeonTheme").SetActive(true);
        log.Clear();
        classic->ClosingTheme();
        neon->ClosingNeonTheme(); // arms
        neon->ClosingNeonTheme(); // closes
        // While saving, one restart comes from ClosingTheme and one from the second neon call,
        // hence 2. The "close" line appears once in both rounds, so closing does not depend on
        // saving.
        EXPECT_EQ(log.Count("ImageController Count 1 "), saving ? 2 : 0);
        EXPECT_EQ(log.Count("close"), 1);
    }
}

TEST_F(AnimationEventsTest, AnAnimationEventAtTheEndOfTheClipClosesTheIntro)
{
    json scene = Scene();
    // Component 0 is the Animator, because Scene() appends AnimationEvents after it.
    json& clip = scene["objects"][4]["children"][0]["components"][0]["fields"]["controller"]["states"][0]["clip"];
    clip["events"] = {{{"time", 2}, {"operation", "ClosingTheme"}}};
    // A second world is needed because the fixture's has already loaded the scene without the
    // event.
    testing::IntroWorld other;
    other.LoadScene(scene);
    other.Object("Intros/Classic").SetActive(true);
    // The two times bracket the event at 2: still showing at 1.9, hidden by 2.2.
    other.RunUntil(1.9);
    EXPECT_TRUE(other.Object("Intros/Classic").ActiveSelf());
    other.RunUntil(2.2);
    EXPECT_FALSE(other.Object("Intros/Classic").ActiveSelf());
    EXPECT_EQ(log.Count("Closing Object6"), 1);
}

} // namespace
} // namespace zorvane
