#include "platform/video/RgbaToYuv420.hpp"

#include "platform/raster/PixelConvert.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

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

struct Planes {
    explicit Planes(int width, int height)
        : y(static_cast<size_t>(width) * height),
          u(y.size() / 4),
          v(y.size() / 4),
          width(width)
    {}
    Yuv420Planes View() { return {y.data(), u.data(), v.data(), width, width / 2, width / 2}; }
    std::vector<uint8_t> y, u, v;
    int width;
};

// Wide rows go through the lanes sixteen pixels at a time, the rest one block at a time: a
// row of the reference colours in 2x2 blocks, 36 wide, gives each block's value everywhere.
TEST(RgbaToYuv420, GivesTheSameValuesAcrossAWideRow)
{
    const std::array<std::array<uint8_t, 3>, 6> colours{
        {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}}};
    const std::array<Yuv, 6> expected{
        {{16, 128, 128}, {235, 128, 128}, {63, 102, 240}, {173, 42, 26}, {32, 240, 118}, {126, 128, 128}}};
    constexpr int kWidth = 36;
    RgbaImage image{kWidth, 2, {}};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < kWidth; ++x) {
            const auto& c = colours[(x / 2) % colours.size()];
            image.pixels.insert(image.pixels.end(), {c[0], c[1], c[2], 255});
        }
    Planes planes(kWidth, 2);
    RgbaToYuv420(image, planes.View());
    for (int x = 0; x < kWidth; ++x) {
        SCOPED_TRACE(x);
        const Yuv& e = expected[(x / 2) % expected.size()];
        EXPECT_EQ(planes.y[x], e.y);
        EXPECT_EQ(planes.y[kWidth + x], e.y);
        EXPECT_EQ(planes.u[x / 2], e.u);
        EXPECT_EQ(planes.v[x / 2], e.v);
    }
}

// Random pixels through the sixteen-pixel groups give, block by block, what each 2x2 block
// gives converted on its own (one pixel at a time): no lane lands in another's place.
TEST(RgbaToYuv420, GroupsGiveWhatSinglePixelsGive)
{
    constexpr int kWidth = 48, kHeight = 4;
    std::mt19937 random(11);
    RgbaImage image{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4)};
    for (uint8_t& byte : image.pixels) byte = static_cast<uint8_t>(random());
    Planes planes(kWidth, kHeight);
    RgbaToYuv420(image, planes.View());
    for (int by = 0; by < kHeight; by += 2)
        for (int bx = 0; bx < kWidth; bx += 2) {
            SCOPED_TRACE(testing::Message() << "block " << bx << "," << by);
            RgbaImage block{2, 2, {}};
            for (int row = 0; row < 2; ++row) {
                const auto* p = &image.pixels[(static_cast<size_t>(by + row) * kWidth + bx) * 4];
                block.pixels.insert(block.pixels.end(), p, p + 8);
            }
            std::array<uint8_t, 4> y{};
            uint8_t u = 0, v = 0;
            RgbaToYuv420(block, {y.data(), &u, &v, 2, 1, 1});
            EXPECT_EQ(planes.y[by * kWidth + bx], y[0]);
            EXPECT_EQ(planes.y[by * kWidth + bx + 1], y[1]);
            EXPECT_EQ(planes.y[(by + 1) * kWidth + bx], y[2]);
            EXPECT_EQ(planes.y[(by + 1) * kWidth + bx + 1], y[3]);
            EXPECT_EQ(planes.u[by / 2 * (kWidth / 2) + bx / 2], u);
            EXPECT_EQ(planes.v[by / 2 * (kWidth / 2) + bx / 2], v);
        }
}

// A premultiplied frame converts to exactly what its unpremultiplied copy does, opaque runs
// (taken as they are), translucent and clear pixels alike.
TEST(RgbaToYuv420, PremultipliedFramesGiveWhatUnpremultiplyingFirstGives)
{
    constexpr int kWidth = 52, kHeight = 6;
    std::mt19937 random(7);
    RgbaImage premultiplied{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4)};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int row = i / kWidth;
        // Opaque rows 0-1, one translucent pixel in rows 2-3, all kinds in rows 4-5.
        const unsigned alpha = row < 2   ? 255
                               : row < 4 ? (i % kWidth == 20 ? 90 : 255)
                                         : std::array{0u, 1u, 128u, 254u, 255u}[random() % 5];
        uint8_t* p = &premultiplied.pixels[static_cast<size_t>(i) * 4];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(random() % (alpha + 1));
        p[3] = static_cast<uint8_t>(alpha);
    }
    RgbaImage straight = premultiplied;
    UnpremultiplyInto(premultiplied.pixels.data(), straight.pixels.data(), kWidth * kHeight);
    Planes fromPremultiplied(kWidth, kHeight), fromStraight(kWidth, kHeight);
    RgbaToYuv420(premultiplied, fromPremultiplied.View(), PixelAlpha::Premultiplied);
    RgbaToYuv420(straight, fromStraight.View());
    EXPECT_EQ(fromPremultiplied.y, fromStraight.y);
    EXPECT_EQ(fromPremultiplied.u, fromStraight.u);
    EXPECT_EQ(fromPremultiplied.v, fromStraight.v);
}

} // namespace
} // namespace zorvane::platform
