#include "platform/video/RgbaToYuv420.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zorvane::platform {
namespace {

struct Yuv {
    int y, u, v;
};

// A 2x2 image of one colour; its one YUV sample.
Yuv Convert(uint8_t r, uint8_t g, uint8_t b)
{
    RgbaImage image{2, 2, {}};
    for (int i = 0; i < 4; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, 0}); // alpha ignored
    std::array<uint8_t, 4> y{};
    uint8_t u = 0;
    uint8_t v = 0;
    RgbaToYuv420(image, {y.data(), &u, &v, 2, 1, 1});
    EXPECT_TRUE(y[0] == y[1] && y[1] == y[2] && y[2] == y[3]);
    return {y[0], u, v};
}

// Reference values: BT.709 (Kr 0.2126, Kb 0.0722) in 8-bit limited range, rounded.
TEST(RgbaToYuv420, GivesBt709LimitedRange)
{
    struct Case {
        const char* name;
        std::array<uint8_t, 3> rgb;
        Yuv yuv;
    };
    for (const Case& c : {Case{"black", {0, 0, 0}, {16, 128, 128}}, Case{"white", {255, 255, 255}, {235, 128, 128}},
                          Case{"red", {255, 0, 0}, {63, 102, 240}}, Case{"green", {0, 255, 0}, {173, 42, 26}},
                          Case{"blue", {0, 0, 255}, {32, 240, 118}}, Case{"grey", {128, 128, 128}, {126, 128, 128}}}) {
        SCOPED_TRACE(c.name);
        const Yuv got = Convert(c.rgb[0], c.rgb[1], c.rgb[2]);
        EXPECT_EQ(got.y, c.yuv.y);
        EXPECT_EQ(got.u, c.yuv.u);
        EXPECT_EQ(got.v, c.yuv.v);
    }
}

TEST(RgbaToYuv420, KeepsRowsInPlaceAndAveragesChromaOverTwoByTwo)
{
    // 4x2: left block red over black, right block white; rows of different lengths in memory.
    RgbaImage image{4, 2, {255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, //
                           0,   0, 0, 255, 0,   0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}};
    std::array<uint8_t, 2 * 6> y{}; // strides wider than the picture
    std::array<uint8_t, 3> u{};
    std::array<uint8_t, 3> v{};
    RgbaToYuv420(image, {y.data(), u.data(), v.data(), 6, 3, 3});
    EXPECT_EQ((std::array<int, 4>{y[0], y[1], y[2], y[3]}), (std::array<int, 4>{63, 63, 235, 235}));
    EXPECT_EQ((std::array<int, 4>{y[6], y[7], y[8], y[9]}), (std::array<int, 4>{16, 16, 235, 235}));
    EXPECT_EQ(u[0], 115); // (102 + 128) / 2
    EXPECT_EQ(v[0], 184); // (240 + 128) / 2
    EXPECT_EQ(u[1], 128);
    EXPECT_EQ(v[1], 128);
}

} // namespace
} // namespace zorvane::platform
