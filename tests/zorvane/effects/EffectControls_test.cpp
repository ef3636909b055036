/*
 * Exercises small effect and control components in worlds loaded from inline JSON. The panel,
 * slider and overlay tests trigger an action and read the result at once from the widgets. The two
 * shake tests advance frames instead, since their effect unfolds over time. Both shakes are
 * reached through a static Instance, so a world holding the component must be loaded first.
 */
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/effects/ObjectShake.hpp"
#include "zorvane/effects/OverlayController.hpp"
#include "zorvane/effects/SeekbarController.hpp"
#include "zorvane/effects/ShakeTween.hpp"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

// Gives a sprite nothing but a name, which is enough to tell which picture an image shows.
engine::SpritePtr Named(const std::string& name)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

TEST(SeekbarController, PressingTwiceShowsThenHidesThePanelAndRestoresThePicture)
{
    testing::World world;
    world.Load(R"({"name": "S", "objects": [
        {"name": "Seek", "components": [{"type": "SeekbarController", "fields": {
            "speedSlider": "SpeedPanel", "speedBtnImage": "SpeedButton"}}]},
        {"name": "SpeedPanel", "active": false},
        {"name": "SpeedButton", "components": [{"type": "Image"}]}]})");
    auto* seek = world.Object("Seek").GetComponent<SeekbarController>();
    // The sprites are assigned in code after loading, and must be in place before the first press.
    seek->activeSpeedSprite = Named("on");
    seek->notActiveSpeedSprite = Named("off");
    const auto* button = world.Object("SpeedButton").GetComponent<engine::Image>();
    seek->OpenCloseSpeed();
    EXPECT_TRUE(world.Object("SpeedPanel").ActiveSelf());
    EXPECT_EQ(button->sprite->name, "on");
    seek->OpenCloseSpeed();
    EXPECT_FALSE(world.Object("SpeedPanel").ActiveSelf());
    EXPECT_EQ(button->sprite->name, "off");
    // The scene sets no beat fields, so this call passes simply by returning.
    seek->OpenCloseBeats(); // no beat panel in this scene: nothing happens
}

TEST(SliderController, ShowsTheSliderValueWithTwoDecimals)
{
    testing::World world;
    // The slider's event is wired to the label's component in the scene, so SetValue tests the
    // whole path from slider to text. The range of -5 to 50 contains every value tried below.
    world.Load(R"({"name": "S", "objects": [
        {"name": "Value", "components": [{"type": "Label"}, {"type": "SliderController"}]},
        {"name": "Slider", "components": [{"type": "Slider", "fields": {"minValue": -5, "maxValue": 50,
            "onValueChanged": [{"target": "Value", "component": "SliderController", "operation": "OnSliderValueChanged"}]}}]}]})");
    world.Frames(1);
    auto* slider = world.Object("Slider").GetComponent<engine::Slider>();
    const auto* label = world.Object("Value").GetComponent<engine::Label>();
    // As a float, 12.345 is stored slightly above its decimal value, so it rounds up to 12.35.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.50"}, {1.0f, "1.00"}, {12.345f, "12.35"}, {-0.25f, "-0.25"}};
    for (const auto& [value, text] : cases) {
        slider->SetValue(value);
        EXPECT_EQ(label->text, text);
    }
}

TEST(OverlayController, CyclesThroughTheThreeOverlaysWithTheirLogs)
{
    // Declared before the world so that it is already capturing while the scene loads; Only then
    // picks out the lines of interest.
    testing::LogCapture log;
    testing::World world;
    world.Load(R"({"name": "S", "objects": [
        {"name": "Overlay", "components": [{"type": "OverlayController", "fields": {
            "overlayImage": "Picture", "overlayButton": "Button"}}]},
        {"name": "Picture", "components": [{"type": "Image"}]},
        {"name": "Button", "components": [{"type": "Image"}]}]})");
    auto* overlay = world.Object("Overlay").GetComponent<OverlayController>();
    overlay->overlay1 = Named("o1");
    overlay->overlay2 = Named("o2");
    overlay->overlay3 = Named("o3");
    overlay->overlayBtn1 = Named("b1");
    overlay->overlayBtn2 = Named("b2");
    overlay->overlayBtn3 = Named("b3");
    world.Frames(1);
    std::vector<std::string> shown;
    // Four presses for three overlays, so the last one shows the wrap back to the first.
    for (int press = 0; press < 4; ++press) {
        overlay->ChangeOverlay();
        shown.push_back(world.Object("Picture").GetComponent<engine::Image>()->sprite->name + "/" +
                        world.Object("Button").GetComponent<engine::Image>()->sprite->name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"o1/b1", "o2/b2", "o3/b3", "o1/b1"}));
    EXPECT_EQ(log.Only({"YES", "11111", "222222", "333333"}),
              (std::vector<std::string>{"YES", "11111", "YES", "222222", "YES", "333333", "YES", "11111"}));
}

TEST(ObjectShake, StaysWithinADecayingBoundAndRestartsFromTheDisplacedPose)
{
    testing::World world;
    world.Load(R"({"name": "S", "objects": [{"name": "O", "position": [1, 2, 0],
        "components": [{"type": "ObjectShake"}]}]})");
    world.Frames(1);
    auto& object = world.Object("O");
    ObjectShake::Instance->Shake();
    const engine::Vec3 origin{1, 2, 0};
    int frames = 0;
    // The bound shrinks by 0.002 a frame from 0.3, which takes about 150 frames. Repeated float
    // subtraction can leave a tiny remainder and add one more pass, hence the tolerance of one on
    // the count.
    for (float bound = 0.3f; bound > 0.0f; bound -= 0.002f, ++frames) {
        world.Frames(1);
        ASSERT_LE((object.Position() - origin).Magnitude(), bound + 1e-5f) << "frame " << frames;
    }
    EXPECT_NEAR(frames, 150, 1);
    // The end pose need not be the starting one, so it is recorded for the two comparisons that
    // follow.
    const engine::Vec3 rest = object.Position();
    world.Frames(5);
    EXPECT_EQ(object.Position(), rest) << "a finished shake leaves the object where it ended";

    ObjectShake::Instance->Shake();
    // A new shake takes its origin from where the object is now, not from the loaded position, so
    // offsets can carry over from one shake to the next.
    EXPECT_EQ(ObjectShake::Instance->originPosition, rest);
}

TEST(ShakeTween, ShakesContinuouslyUntilAskedForShortShakesThenSettles)
{
    testing::World world;
    world.Load(R"({"name": "S", "objects": [{"name": "Photo", "components": [{"type": "ShakeTween"}]}]})");
    auto& photo = world.Object("Photo");
    world.Frames(1);
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        world.Frames(1);
        // Accumulated over all frames, because a single frame of a shake may happen to pass
        // through the rest position.
        moved = moved || photo.LocalPosition() != engine::Vec3{};
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(ShakeTween::Instance->shakeTween.IsComplete()) << "still looping after two seconds";

    ShakeTween::Instance->StartToShake();
    // Keeps a handle to the first short shake, since the member is expected to refer to a newer
    // one after the next call.
    const engine::TweenHandle first = ShakeTween::Instance->shakeTween;
    world.Frames(1);
    ShakeTween::Instance->StartToShake();
    EXPECT_TRUE(first.IsPlaying()) << "a second short shake overlaps the first";
    world.Frames(45); // the running loop shake, one more, then a last short shake
    EXPECT_TRUE(ShakeTween::Instance->shakeTween.IsComplete());
    // The scene gives no position, so rest is the local origin and the magnitude is the remaining
    // offset.
    EXPECT_NEAR(photo.LocalPosition().Magnitude(), 0.0f, 1e-3f);
}

} // namespace
} // namespace zorvane
