/*
 * Plays the back key and the exit dialog's buttons against a small edit scene, on a phone host and
 * on a host of another platform. Start builds the world, with the intro scene in front if asked,
 * and HoldBack then feeds the key frame by frame and returns the time from which the delays are
 * measured. The handler acts through delayed routines, so the tests look shortly before and
 * shortly after the delay. What it does depends on the platform and on whether the intro scene is
 * loaded.
 */
#include "zorvane/launch/BackButtonHandler.hpp"

#include "embed/EmbedHost.hpp"
#include "zorvane/themes/IntroController.hpp"
#include "zorvane/themes/IntroScenes.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

using nlohmann::json;

// A host on a platform where the back key means nothing.
class OtherPlatformHost final : public platform::HostBridge {
public:
    [[nodiscard]] const platform::ExtrasBundle* IntentExtras() const override { return nullptr; }
    [[nodiscard]] bool HasClass(std::string_view) const override { return true; }
    void CallStatic(std::string_view, std::string_view, std::string_view) override {}
    // The answer that sets this host apart: with the same scene and the same key, no routine may
    // start.
    [[nodiscard]] platform::HostPlatform Platform() const override { return platform::HostPlatform::Other; }
    void Quit() override {}
};

// Works on its own copy of the scene. The dialog starts inactive, so finding it active later means
// that the handler opened it.
json WithExitDialog(json scene)
{
    scene["objects"].push_back(
        {{"name", "Back"},
         {"components", {{{"type", "BackButtonHandler"}, {"fields", {{"exitDialogpanel", "Exit"}}}}}}});
    scene["objects"].push_back({{"name", "Exit"}, {"active", false}});
    return scene;
}

class BackButtonHandlerTest : public ::testing::Test {
protected:
    void Start(platform::HostBridge* hostBridge, bool introSceneInFront)
    {
        world = std::make_unique<testing::IntroWorld>(testing::WithHost(hostBridge));
        world->LoadScene(WithExitDialog(testing::intro_scenes::EditScene()));
        if (introSceneInFront) {
            world->LoadScene(testing::intro_scenes::IntroScene());
            // Hidden as they are while the intro covers the edit screen, so the test can see the
            // key bring them back.
            world->Object("ThemeUI").SetActive(false);
            world->Object("BottomUI").SetActive(false);
            // A name other than empty, so that clearing it can be noticed.
            IntroController::Instance->introThemename = "FeatherTheme";
        }
        world->Frames(1);
    }
    // Holds the back key for `frames` frames, from the next one; the time of the first held frame.
    double HoldBack(int frames)
    {
        double first = 0.0;
        for (int i = 0; i < frames; ++i) {
            engine::InputFrame input;
            input.heldKeys.insert(engine::Key::Escape);
            world->engine.SetInput(input);
            world->Frames(1);
            // Read after the step, when the clock already shows the time of the frame that saw the
            // key.
            if (i == 0) first = world->engine.TimeSinceStart();
        }
        // Releases the key; otherwise the frames stepped by the caller would go on starting
        // routines.
        world->engine.SetInput({});
        return first;
    }

    testing::LogCapture log;
    embed::EmbedHost phone{std::nullopt};
    std::unique_ptr<testing::IntroWorld> world;
};

TEST_F(BackButtonHandlerTest, OnTheEditScreenEveryHeldFrameOpensTheExitDialogAfterADelay)
{
    Start(&phone, false);
    const double pressed = HoldBack(3);
    EXPECT_EQ(world->Get<BackButtonHandler>("Back").RunningRoutineCount(), 3) << "one routine per held frame";
    // Looking at 0.3 and 0.45 seconds brackets the delay without fixing its exact length.
    world->RunUntil(pressed + 0.3);
    EXPECT_FALSE(world->Object("Exit").ActiveSelf());
    world->RunUntil(pressed + 0.45);
    EXPECT_TRUE(world->Object("Exit").ActiveSelf());
    world->RunUntil(pressed + 1.0);
    EXPECT_EQ(world->Get<BackButtonHandler>("Back").RunningRoutineCount(), 0);
    EXPECT_TRUE(world->Object("Exit").ActiveSelf()) << "the later routines change nothing";
    EXPECT_EQ(IntroController::Instance->introThemename, std::nullopt);
}

// The way back has two stages: by 0.45 seconds the name is empty and the edit screen's panels are
// active, and by 1.0 second the intro scene is gone. The exit dialog must stay closed throughout.
TEST_F(BackButtonHandlerTest, OverTheIntroSceneTheKeyLeadsBackWithoutAnIntro)
{
    Start(&phone, true);
    const double pressed = HoldBack(3);
    world->RunUntil(pressed + 0.3);
    EXPECT_EQ(IntroController::Instance->introThemename, "FeatherTheme");
    world->RunUntil(pressed + 0.45);
    EXPECT_EQ(IntroController::Instance->introThemename, "");
    EXPECT_TRUE(world->Object("ThemeUI").ActiveSelf());
    EXPECT_TRUE(world->Object("BottomUI").ActiveSelf());
    world->RunUntil(pressed + 1.0);
    EXPECT_EQ(world->engine.FindScene("IntroScene"), nullptr);
    EXPECT_FALSE(world->Object("Exit").ActiveSelf());
}

TEST_F(BackButtonHandlerTest, OnAnyOtherPlatformTheKeyDoesNothing)
{
    OtherPlatformHost desktop;
    Start(&desktop, false);
    HoldBack(3);
    EXPECT_EQ(world->Get<BackButtonHandler>("Back").RunningRoutineCount(), 0);
    // A full second is well past the delay, so a late opening would be caught.
    world->RunUntil(world->engine.TimeSinceStart() + 1.0);
    EXPECT_FALSE(world->Object("Exit").ActiveSelf());
}

TEST_F(BackButtonHandlerTest, TheDialogsButtonsCloseItOrHandOverToTheMainScreen)
{
    Start(&phone, false);
    BackButtonHandler& back = world->Get<BackButtonHandler>("Back");
    back.DialogOpen();
    back.DialogClose();
    EXPECT_FALSE(world->Object("Exit").ActiveSelf());
    // Drops the lines of the set-up, as the comparison below expects exactly two.
    log.Clear();
    back.BackButtonPressed();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"RingdroidSelectActivity class not null",
                                                   "host: openMainActivity BackButton"}));
}

} // namespace
} // namespace zorvane
