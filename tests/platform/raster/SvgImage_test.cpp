/*
 * Checks RasterizeSvg and LoadSvgFile, mostly on one small two-colour drawing. A failure must come
 * back as an empty result with the error string filled in, and a requested size of 0 by 0 means
 * the document's own size. The colour checks read single pixels through At, at points away from
 * the boundary between the halves.
 */
#include "platform/raster/SvgImage.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zorvane::platform {
namespace {

// Left half opaque red, right half green at half opacity.
constexpr const char* kHalves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">
  <rect x="0" y="0" width="4" height="4" fill="#ff0000"/>
  <rect x="4" y="0" width="4" height="4" fill="#00ff00" fill-opacity="0.5"/>
</svg>)";

std::array<int, 4> At(const RgbaImage& image, int x, int y)
{
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(SvgImage, ReportsDocumentsItCannotUse)
{
    // The second document is well formed but declares no size and none is requested; the third is
    // usable, so only the requested width of 100000 can make it fail.
    const struct {
        const char* document;
        int width, height;
    } cases[] = {
        {"not an svg at all", 0, 0},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", 0, 0},
        {kHalves, 100000, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        std::string error;
        EXPECT_FALSE(RasterizeSvg(c.document, c.width, c.height, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(LoadSvgFile("/nonexistent/badge.svg", 0, 0, error));
    EXPECT_NE(error.find("/nonexistent/badge.svg"), std::string::npos);
}

TEST(SvgImage, RasterisesAtItsOwnSizeInStraightRgba)
{
    std::string error;
    const auto image = RasterizeSvg(kHalves, 0, 0, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->height, 4);
    EXPECT_EQ(At(*image, 1, 1), (std::array{255, 0, 0, 255}));
    const auto green = At(*image, 6, 2);
    EXPECT_NEAR(green[1], 255, 2); // straight, not premultiplied
    EXPECT_NEAR(green[3], 128, 2);
    EXPECT_EQ(green[0], 0);
}

TEST(SvgImage, FitsTheDocumentIntoAGivenSize)
{
    std::string error;
    const auto image = RasterizeSvg(kHalves, 32, 16, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 32);
    // At four times the size the colour boundary moves from x = 4 to x = 16, so columns 14 and 18
    // lie on either side, clear of any blending at the edge.
    EXPECT_EQ(At(*image, 14, 8), (std::array{255, 0, 0, 255}));
    EXPECT_NEAR(At(*image, 18, 8)[3], 128, 2);
}

} // namespace
} // namespace zorvane::platform
