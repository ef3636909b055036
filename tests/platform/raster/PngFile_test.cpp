/*
 * Checks the PNG writer from both ends: an image without pixels and a path that cannot be opened
 * must each fail with an error text, and a drawn frame must keep its colours when it is written,
 * read back and compared byte by byte.
 */
#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/GoldenImage.hpp"
#include "platform/raster/PngFile.hpp"
#include "platform/raster/Rasterizer.hpp"
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

TEST(PngFile, ReportsImagesAndPathsItCannotWrite)
{
    std::string error;
    EXPECT_FALSE(WritePng(RgbaImage{}, testing::TempFolder("png") + "/empty.png", error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(WritePng(RgbaImage{1, 1, {1, 2, 3, 4}}, "/nonexistent/folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent/folder/x.png"), std::string::npos);
}

// A half-transparent frame pixel leaves the frame straight, as PNG files hold colour.
TEST(PngFile, WritesTheFrameWithStraightAlpha)
{
    FrameBuffer frame(3, 2);
    frame.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    // Replace keeps the alpha of 0.5 in the frame; blending over the opaque black would give 1 and
    // leave nothing to convert.
    const DrawCommand half = SolidRect({1, 0, 2, 1}, {1.0f, 0.5f, 0.0f, 0.5f}, BlendMode::Replace);
    DrawSerial(frame, {&half, 1});
    const std::string path = testing::TempFolder("png") + "/frame.png";
    std::string error;
    ASSERT_TRUE(WritePng(frame.ToImage(), path, error)) << error;
    const auto read = testing::ReadPng(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 3);
    // The second pixel is the drawn one: alpha 0.5 * 255 rounds to 128, while red and green come
    // back as 255 and 128, not halved by that alpha.
    const std::vector<uint8_t> expected = {0, 0, 0, 255, 255, 128, 0, 128, 0, 0, 0, 255,
                                           0, 0, 0, 255, 0,   0,   0, 255, 0, 0, 0, 255};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(read->pixels[i], expected[i], 1) << "byte " << i;
}

} // namespace
} // namespace zorvane::platform
