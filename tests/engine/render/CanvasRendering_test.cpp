#include "engine/render/RenderWorld.hpp"
#include "platform/raster/GoldenImage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

using testing::At;
using testing::InkBounds;
using testing::MakeSprite;
using testing::Pixel;

constexpr Pixel kBackground{20, 24, 40, 255};

class CanvasRendering : public testing::RenderWorld {
protected:
    // A phone-like layout on a 90x160 reference matched by height: a title, a badge
    // turned and scaled inside a parent, and a bottom panel of the reference's width.
    void BuildLayout()
    {
        GameObject& canvas = AddCanvas({90, 160}, 1);
        auto& title = Add("Title", &canvas, {0, 64, 0}).AddComponent<Label>();
        title.text = "Zorvane";
        title.fontSize = 14;
        title.size = {80, 20};
        GameObject& group = Add("Group", &canvas, {0, 10, 0});
        group.SetLocalScale({1.25f, 1.25f, 1});
        GameObject& badge = Add("Badge", &group, {12, 0, 0});
        badge.SetLocalRotation(Quat::FromEulerZ(20.0f));
        auto& picture = badge.AddComponent<Image>();
        picture.sprite = MakeSprite(16, 16, 100.0f);
        picture.size = {32, 32};
        auto& panel = Add("Panel", &canvas, {0, -60, 0}).AddComponent<Image>();
        panel.color = Color::FromBytes(120, 80, 220, 255);
        panel.size = {90, 40};
    }
};

TEST_F(CanvasRendering, ScalesTheCanvasToAPortraitScreen)
{
    BuildLayout();
    const platform::RgbaImage frame = Render(90, 160);
    EXPECT_EQ(At(frame, 0, 140), (Pixel{120, 80, 220, 255}));
    EXPECT_TRUE(testing::MatchesGolden(frame, "canvas_90x160"));
}

// Matched by height, a 160x90 screen shows the 160-unit-high reference at 90/160 scale,
// centred, with room at the sides.
TEST_F(CanvasRendering, ScalesTheCanvasToALandscapeScreen)
{
    BuildLayout();
    const platform::RgbaImage frame = Render(160, 90);
    constexpr Pixel kPanel{120, 80, 220, 255};
    const platform::IntRect panel = [&] {
        platform::IntRect r{160, 90, 0, 0};
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 160; ++x)
                if (At(frame, x, y) == kPanel)
                    r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
        return r;
    }();
    EXPECT_EQ(panel.x1 - panel.x0, 50); // 90 units at 0.5625 pixels per unit, whole pixels only
    EXPECT_EQ(panel.y1, 90);            // the reference's bottom edge is the screen's
    EXPECT_TRUE(testing::MatchesGolden(frame, "canvas_160x90"));
}

class ColourTags : public testing::RenderWorld {
protected:
    RichText& AddLabel(bool ignoreColorTags)
    {
        auto& label = Add("Label", &AddCanvas({160, 40}, 0)).AddComponent<RichText>();
        label.text = "<color=#FF4040>Red</color> and <b><color=#40A0FF>blue</color></b>";
        label.fontSize = 20;
        label.size = {160, 40};
        label.ignoreColorTags = ignoreColorTags;
        label.color = ignoreColorTags ? Color::FromBytes(255, 208, 37, 255) : Color::White();
        return label;
    }
    // Pixels whose colour leans to red, and to blue, by a clear margin.
    static std::pair<int, int> RedAndBlueInk(const platform::RgbaImage& frame)
    {
        int red = 0, blue = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const Pixel p = At(frame, x, y);
                red += p[0] > p[1] + 80 && p[0] > p[2] + 80;
                blue += p[2] > p[0] + 80 && p[1] > p[0] + 40;
            }
        return {red, blue};
    }
};

TEST_F(ColourTags, ColourTheirSpansWhenApplied)
{
    AddLabel(false);
    const platform::RgbaImage frame = Render(160, 40);
    const auto [red, blue] = RedAndBlueInk(frame);
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_TRUE(testing::MatchesGolden(frame, "colour_tags_applied"));
}

TEST_F(ColourTags, GiveTheWholeTextTheLabelColourWhenIgnored)
{
    AddLabel(true);
    const platform::RgbaImage frame = Render(160, 40);
    EXPECT_EQ(RedAndBlueInk(frame), std::pair(0, 0));
    EXPECT_NE(InkBounds(frame, kBackground).x1, 0);
    EXPECT_TRUE(testing::MatchesGolden(frame, "colour_tags_ignored"));
}

// Text is rasterised once per look: colour and alpha of untagged text are applied when
// drawn, while text with colour spans bakes its base colour in.
TEST_F(ColourTags, RenderTextAgainOnlyWhenItsLookChanges)
{
    RichText& label = AddLabel(true);
    const struct {
        const char* change;
        bool ignoreColorTags;
        Color colour;
        int renders;
    } steps[] = {
        {"first frame", true, Color::FromBytes(255, 208, 37, 255), 1},
        {"colour of ignored tags", true, Color::White(), 1},
        {"alpha", true, {1, 1, 1, 0.5f}, 1},
        {"tags applied", false, {1, 1, 1, 0.5f}, 2},
        {"alpha with tags", false, {1, 1, 1, 1}, 2},
        {"base colour with tags", false, {0, 1, 0, 1}, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        label.ignoreColorTags = step.ignoreColorTags;
        label.color = step.colour;
        (void)Render(160, 40);
        EXPECT_EQ(renderer.TextImages().RenderCount(), step.renders);
    }
}

// A gold caption of Latin text and an emoji: the letters take the label colour, the emoji keeps
// its own colours instead of being cut out of the gold like a glyph mask.
TEST_F(ColourTags, LeaveColourEmojiInTheirOwnColours)
{
    auto& label = Add("Label", &AddCanvas({160, 40}, 0)).AddComponent<RichText>();
    label.text = "Hi \U0001F382"; // a birthday cake
    label.fontSize = 24;
    label.size = {160, 40};
    label.color = Color::FromBytes(255, 208, 37, 255);
    const platform::RgbaImage frame = Render(160, 40);
    int ownColour = 0, gold = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Pixel p = At(frame, x, y);
            ownColour += p[2] > 150; // gold has almost no blue: only the cake's cream and candles do
            gold += p[0] > 220 && p[1] > 170 && p[2] < 90;
        }
    EXPECT_GT(ownColour, 20) << "the cake is drawn in its own colours";
    EXPECT_GT(gold, 10) << "the letters keep the label colour";
}

// What a person types shows in the field's box, in ink that stands out from the box, unless a
// label on the field shows the text already.
TEST_F(CanvasRendering, ShowsTypedTextInAnInputFieldsBox)
{
    const struct {
        const char* name;
        Pixel box;
        bool hasLabel;
        bool lightInk;
    } cases[] = {
        {"dark box", {42, 42, 58, 255}, false, true},
        {"light box", {240, 240, 240, 255}, false, false},
        {"field with its own label", {42, 42, 58, 255}, true, false},
    };
    GameObject* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (previous) previous->SetActive(false);
        GameObject& canvas = AddCanvas({160, 40}, 0);
        previous = &canvas;
        GameObject& field = Add("Field", &canvas);
        auto& box = field.AddComponent<Image>();
        box.size = {160, 40};
        box.color = Color::FromBytes(c.box[0], c.box[1], c.box[2], c.box[3]);
        field.AddComponent<InputField>().Type("Happy day");
        if (c.hasLabel) field.AddComponent<Label>().size = {160, 40};
        const platform::RgbaImage frame = Render(160, 40);
        int ink = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const Pixel p = At(frame, x, y);
                ink += c.lightInk ? p[0] > 200 && p[1] > 200 : p[0] < 120 && p[1] < 120 && p[2] < 120;
            }
        if (c.hasLabel) {
            EXPECT_EQ(InkBounds(frame, c.box), (platform::IntRect{160, 40, 0, 0})) << "drawn once, by the label";
        } else {
            EXPECT_GT(ink, 40);
            const platform::IntRect text = InkBounds(frame, c.box);
            EXPECT_GT(text.x0, 20);
            EXPECT_LT(text.x1, 140);
        }
    }
}

// A slider's track shows its value: filled in the track's colour up to the value, faint after it,
// with a white handle centred on it.
TEST_F(CanvasRendering, DrawsASlidersValueOnItsTrack)
{
    constexpr Pixel kTrack{255, 208, 37, 255};
    const struct {
        float min, max, value;
    } cases[] = {{0, 10, 1}, {0, 10, 5}, {0, 30, 0}, {0, 30, 30}, {-1, 1, 0.5f}};
    GameObject* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " of " << c.min << " to " << c.max);
        if (previous) previous->SetActive(false);
        GameObject& canvas = AddCanvas({240, 40}, 0);
        previous = &canvas;
        GameObject& bar = Add("Slider", &canvas);
        auto& track = bar.AddComponent<Image>();
        track.size = {200, 8};
        track.color = Color::FromBytes(kTrack[0], kTrack[1], kTrack[2], kTrack[3]);
        auto& slider = bar.AddComponent<Slider>();
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.SetValueWithoutNotify(c.value);
        const platform::RgbaImage frame = Render(240, 40);

        const float fraction = (c.value - c.min) / (c.max - c.min);
        const int valueX = 20 + static_cast<int>(std::lround(fraction * 200));
        // The handle: the white pixels of the track's row are around the value.
        int whiteFrom = 240, whiteTo = -1;
        for (int x = 0; x < 240; ++x)
            if (const Pixel p = At(frame, x, 20); p[0] > 240 && p[1] > 240 && p[2] > 240)
                whiteFrom = std::min(whiteFrom, x), whiteTo = std::max(whiteTo, x);
        ASSERT_GE(whiteTo, 0) << "no handle";
        EXPECT_NEAR((whiteFrom + whiteTo + 1) / 2.0, valueX, 1.5);
        // Clear of the handle, the track is full before the value and faint after it.
        for (int x = 22; x < 218; x += 2) {
            if (std::abs(x - valueX) < 16) continue;
            const Pixel p = At(frame, x, 20);
            SCOPED_TRACE(x);
            if (x < valueX) EXPECT_EQ(p, kTrack);
            else EXPECT_LT(p[0] + p[1], (kTrack[0] + kTrack[1]) / 2) << "the unfilled part is faint";
        }
    }
}

// What a mask's object and its children draw stays inside the mask's rectangle; masks inside
// masks clip to both, and a disabled mask clips nothing.
TEST_F(CanvasRendering, ClipsAMasksSubtreeToItsRectangle)
{
    constexpr Pixel kPiece{240, 60, 90, 255};
    const struct {
        const char* name;
        bool outerEnabled;
        bool inner;
        platform::IntRect ink;
    } cases[] = {
        {"one mask", true, false, {30, 20, 70, 60}},
        {"a mask inside a mask", true, true, {35, 25, 70, 60}},
        {"a disabled mask", false, false, {10, 10, 90, 70}},
    };
    GameObject* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (previous) previous->SetActive(false);
        GameObject& canvas = AddCanvas({100, 80}, 0);
        previous = &canvas;
        GameObject& frameObject = Add("Frame", &canvas);
        auto& mask = frameObject.AddComponent<RectMask2D>();
        mask.size = {40, 40};
        mask.SetEnabled(c.outerEnabled);
        GameObject& holder = Add("Holder", &frameObject, {5, -5, 0});
        if (c.inner) holder.AddComponent<RectMask2D>().size = {40, 40};
        // A piece flying far past both masks, turned and scaled as a confetti piece is.
        GameObject& piece = Add("Piece", &holder, {-5, 5, 0});
        piece.SetLocalScale({2, 2, 1});
        auto& image = piece.AddComponent<Image>();
        image.size = {40, 30};
        image.color = Color::FromBytes(kPiece[0], kPiece[1], kPiece[2], kPiece[3]);
        EXPECT_EQ(InkBounds(Render(100, 80), kBackground), c.ink);
    }
}

TEST_F(CanvasRendering, PlacesWorldSpaceCanvasesInTheWorld)
{
    GameObject& canvas = Add("WorldCanvas", nullptr, {1, 0.5f, 0});
    canvas.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    auto& image = Add("Image", &canvas).AddComponent<Image>();
    image.size = {1, 1};
    EXPECT_EQ(InkBounds(Render(64, 64), kBackground), (platform::IntRect{40, 16, 56, 32}));
}

} // namespace
} // namespace zorvane::engine
