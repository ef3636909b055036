/*
 * Drives UiPointer with touches and typed text against a small loaded scene, then reads the
 * outcome from the widgets and from a component that records clicks. Tests state positions in
 * canvas units, which Screen turns into screen points before Apply gets them. A press also decides
 * which input field later Type and Backspace calls reach, so the order of calls within a test
 * matters. The last test goes the other way, from a widget to its screen rectangle and back
 * through a hit test.
 */
#include "engine/render/UiPointer.hpp"

#include "engine/core/Registry.hpp"
#include "support/World.hpp"

#include <gtest/gtest.h>

namespace zorvane::engine {
namespace {

// Records which operations the buttons ran, in order. The scene's onClick entries reach these
// methods through the names given to the Registry, not through C++ calls.
class Clicks : public Behaviour {
public:
    std::vector<std::string> seen;
    void Save() { seen.push_back("save"); }
    void Close() { seen.push_back("close"); }
};

// A 720x1280 canvas on a 360x640 screen (half scale): a save button with a label inside, a close
// button, a dialog panel over the save button (hidden at first), a slider and an input field.
class UiPointerTest : public ::testing::Test {
protected:
    UiPointerTest()
    {
        // Comes before the load because the scene text names the type and its two operations.
        Registry::Define<Clicks>("Clicks").Op("Save", &Clicks::Save).Op("Close", &Clicks::Close);
        world.Load(R"({"name": "S", "objects": [
            {"name": "Main Camera", "components": [{"type": "Camera", "fields": {"isMain": true}}]},
            {"name": "Log", "components": [{"type": "Clicks"}]},
            {"name": "UI", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera"}},
                {"type": "CanvasScaler", "fields": {"referenceResolution": [720, 1280]}}],
             "children": [
                {"name": "Save", "position": [0, -500, 0], "components": [
                    {"type": "Image", "fields": {"size": [200, 100]}},
                    {"type": "Button", "fields": {"onClick": [{"target": "Log", "component": "Clicks", "operation": "Save"}]}}],
                 "children": [{"name": "Label", "position": [60, 0, 0],
                               "components": [{"type": "Label", "fields": {"size": [60, 40]}}]}]},
                {"name": "Close", "position": [300, 600, 0], "components": [
                    {"type": "Image", "fields": {"size": [80, 80]}},
                    {"type": "Button", "fields": {"onClick": [{"target": "Log", "component": "Clicks", "operation": "Close"}]}}]},
                {"name": "Dialog", "active": false, "position": [0, -450, 0],
                 "components": [{"type": "Image", "fields": {"size": [700, 400]}}]},
                {"name": "Speed", "position": [0, 0, 0], "scale": [2, 1, 1], "components": [
                    {"type": "Image", "fields": {"size": [200, 20]}},
                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10}}]},
                {"name": "Caption", "position": [0, 300, 0], "components": [
                    {"type": "Image", "fields": {"size": [600, 80]}}, {"type": "InputField"}]}]}]})");
        clicks = world.Object("Log").GetComponent<Clicks>();
    }
    // A tap at canvas units (origin at the centre, y up) on the half-size screen.
    void Tap(float x, float y, float releaseX, float releaseY)
    {
        // Press and release share touch id 0 and arrive in two Apply calls, so the pointer has to
        // remember the press between them.
        pointer.Apply(world.engine, {{0, TouchPhase::Began, Screen(x, y)}}, 360, 640);
        pointer.Apply(world.engine, {{0, TouchPhase::Ended, Screen(releaseX, releaseY)}}, 360, 640);
    }
    void Tap(float x, float y) { Tap(x, y, x, y); }
    // Halves the canvas units and moves the origin from the centre to the bottom left; y still
    // points up. Canvas (0, -500) becomes screen (180, 70).
    static Vec2 Screen(float x, float y) { return {180 + x / 2, 320 + y / 2}; }

    testing::World world;
    UiPointer pointer;
    Clicks* clicks = nullptr;
};

TEST_F(UiPointerTest, APressAndReleaseOnTheSameButtonClicksIt)
{
    Tap(0, -500);
    // The label has no button of its own, so the press has to count for the Save button above it
    // in the hierarchy.
    Tap(60, -500); // on the label inside the button
    Tap(300, 600);
    Tap(0, -500, 300, 600); // pressed on one, released on another: neither
    // Save is 100 units high around y = -500, so it ends at -450 and this tap passes 50 units
    // above it.
    Tap(0, -400);           // beside every button
    EXPECT_EQ(clicks->seen, (std::vector<std::string>{"save", "save", "close"}));
}

TEST_F(UiPointerTest, AShownPanelCoversTheButtonsBehindIt)
{
    // The dialog is 400 units high around y = -450 and so spans -650 to -250, over the whole Save
    // button. It has no button itself, yet it must keep the tap from what lies behind.
    world.Object("UI/Dialog").SetActive(true);
    Tap(0, -500);
    world.Object("UI/Dialog").SetActive(false);
    // With the dialog hidden again the tap does land on Save, so this time it is the interactable
    // flag that has to stop the click.
    world.Object("UI/Save").GetComponent<Button>()->interactable = false;
    Tap(0, -500);
    EXPECT_TRUE(clicks->seen.empty());
}

TEST_F(UiPointerTest, DraggingASliderFollowsTheFingerAcrossItsScaledTrack)
{
    auto* slider = world.Object("UI/Speed").GetComponent<Slider>();
    // The track is 200 units scaled by 2: 400 canvas units, from -200 to 200.
    pointer.Apply(world.engine, {{0, TouchPhase::Began, Screen(100, 0)}}, 360, 640);
    // The touch is 300 units along the 400 unit track: 300 / 400 = 0.75 of the range 0 to 10.
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    // Left of the track's end and above its 20 unit height: the drag started on the slider, so it
    // goes on outside it, and the value stops at the minimum.
    pointer.Apply(world.engine, {{0, TouchPhase::Moved, Screen(-500, 30)}}, 360, 640);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    // Canvas x = -100 would be a value of 2.5 if the release counted as a move.
    pointer.Apply(world.engine, {{0, TouchPhase::Ended, Screen(-100, 0)}}, 360, 640);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f) << "the release does not move it";
}

TEST_F(UiPointerTest, TypedTextGoesToTheFieldLastPressedWithinItsLimit)
{
    auto* field = world.Object("UI/Caption").GetComponent<InputField>();
    field->SetCharacterLimit(4);
    // No field has been pressed yet, so this text has nowhere to go.
    pointer.Type("ignored");
    EXPECT_EQ(pointer.Focused(), nullptr);
    Tap(0, 300);
    ASSERT_EQ(pointer.Focused(), field);
    pointer.Type("जन्म");
    // Only the first letter with its vowel sign fits as the fourth character; the letter after it
    // is dropped.
    pointer.Type("दिन");
    EXPECT_EQ(field->Text(), "जन्मदि") << "four whole characters: the vowel sign stays on its letter";
    // Backspace takes a code point, not a whole character: the first call removes the vowel sign,
    // the second its letter. Three characters remain, which leaves room for the cake.
    pointer.Backspace();
    pointer.Backspace();
    pointer.Type("🎂");
    EXPECT_EQ(field->Text(), "जन्म🎂");
    Tap(0, -400);
    EXPECT_EQ(pointer.Focused(), nullptr) << "a press elsewhere takes the keyboard away";
}

TEST_F(UiPointerTest, AWidgetsScreenRectangleIsWhereATapFindsIt)
{
    const Camera& camera = *world.Object("Main Camera").GetComponent<Camera>();
    const auto rect = ScreenRectOf(camera, 360, 640, world.Object("UI/Save/Label"));
    ASSERT_TRUE(rect);
    // (60, -500) canvas units at half scale, from the top left.
    EXPECT_FLOAT_EQ(rect->centre.x, 210.0f);
    // 320 - 250 = 70 points from the bottom of a 640 point screen is 570 from the top.
    EXPECT_FLOAT_EQ(rect->centre.y, 570.0f);
    EXPECT_FLOAT_EQ(rect->size.x, 30.0f);
    EXPECT_FLOAT_EQ(rect->size.y, 20.0f);
    // The rectangle counts y from the top and the hit test from the bottom, hence the 640 - y. The
    // hit on the label reports the button of its parent.
    EXPECT_EQ(HitTestUi(world.engine, camera, 360, 640, {rect->centre.x, 640 - rect->centre.y}).button,
              world.Object("UI/Save").GetComponent<Button>());
    EXPECT_FALSE(ScreenRectOf(camera, 360, 640, world.Object("UI/Dialog"))) << "not shown";
    EXPECT_FALSE(ScreenRectOf(camera, 360, 640, world.Object("Log"))) << "not on a canvas";
}

} // namespace
} // namespace zorvane::engine
