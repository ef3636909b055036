#include "zorvane/decor/DecorWorld.hpp"

#include "engine/ui/Widgets.hpp"
#include "zorvane/decor/Blink.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorvane::testing {
namespace {

using nlohmann::json;

json BlinkingStar(bool withImage)
{
    json components = json::array({{{"type", "Blink"}}});
    if (withImage) components.push_back({{"type", "Image"}});
    return json::array({{{"name", "Star"}, {"components", components}}});
}

TEST(Blink, WithoutAnImageLogsOnceAndDrawsNothing)
{
    DecorWorld world;
    world.LoadObjects(BlinkingStar(false));
    const LogCapture log;
    world.Frames(90);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Blink: no image on 'Star'"}));
    EXPECT_EQ(world.ComponentOf<Blink>("Star").number, 0.0f);
}

// One fade, as seen frame by frame: the duration drawn for it and when it began.
struct Fade {
    float seconds;
    int firstFrame;
};

TEST(Blink, FadesOutAndInAgainEachOverAFreshDurationOfAtMostTwoSeconds)
{
    DecorWorld world;
    world.LoadObjects(BlinkingStar(true));
    const auto& blink = world.ComponentOf<Blink>("Star");
    const auto& image = world.ComponentOf<engine::Image>("Star");

    std::vector<Fade> fades;
    std::vector<float> endAlpha; // where each finished fade left the alpha
    float previousAlpha = 1.0f;
    for (int frame = 0; frame < 30 * 90; ++frame) {
        world.Frames(1);
        // A frame that draws the next duration still shows the end of the fade before it.
        const bool fadingOut = fades.empty() || fades.size() % 2 == 1;
        const float alpha = image.color.a;
        ASSERT_GE(alpha, 0.0f);
        if (fadingOut) ASSERT_LE(alpha, previousAlpha) << "frame " << frame;
        else ASSERT_GE(alpha, previousAlpha) << "frame " << frame;
        ASSERT_LE(alpha, 1.0f);
        previousAlpha = alpha;
        if (fades.empty() || blink.number != fades.back().seconds) {
            if (!fades.empty()) endAlpha.push_back(alpha);
            fades.push_back({blink.number, frame});
        }
    }

    ASSERT_GE(fades.size(), 40u);
    float shortest = 2.0f;
    float longest = 0.0f;
    for (size_t i = 0; i + 1 < fades.size(); ++i) {
        SCOPED_TRACE("fade " + std::to_string(i));
        EXPECT_GE(fades[i].seconds, 0.0f);
        EXPECT_LE(fades[i].seconds, 2.0f);
        // Each fade ends where it aimed and lasts its own duration, give or take a frame or two.
        EXPECT_EQ(endAlpha[i], i % 2 == 0 ? 0.0f : 1.0f);
        const float lasted = static_cast<float>(fades[i + 1].firstFrame - fades[i].firstFrame) / 30.0f;
        EXPECT_NEAR(lasted, fades[i].seconds, 2.0f / 30.0f);
        shortest = std::min(shortest, fades[i].seconds);
        longest = std::max(longest, fades[i].seconds);
    }
    // Drawn across the whole range, not one length reused.
    EXPECT_LT(shortest, 0.5f);
    EXPECT_GT(longest, 1.5f);
}

TEST(Blink, StopsBlinkingWhenItsObjectIsSwitchedOff)
{
    DecorWorld world;
    world.LoadObjects(BlinkingStar(true));
    world.Frames(10);
    engine::GameObject& star = world.Object("Star");
    star.SetActive(false);
    const float alpha = star.GetComponent<engine::Image>()->color.a;
    const float number = star.GetComponent<Blink>()->number;

    world.Frames(30 * 5);

    EXPECT_EQ(star.GetComponent<engine::Image>()->color.a, alpha);
    EXPECT_EQ(star.GetComponent<Blink>()->number, number);
}

} // namespace
} // namespace zorvane::testing
