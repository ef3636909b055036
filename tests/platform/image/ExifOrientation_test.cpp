/*
 * Checks that the EXIF orientation is read properly and that photos are turned upright by it. The
 * first group passes raw EXIF blocks to the reader and expects 1, meaning no turn, for unusable
 * ones. The second encodes a picture with marked corners in several formats, loads it and looks
 * for the colours where the orientation puts them. The groups are separate, so a failure in the
 * second alone points to the loader or a format's way of carrying the tag.
 */
#include "platform/image/ExifOrientation.hpp"

#include "platform/image/ImageLoader.hpp"
#include "platform/image/ImageTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

using namespace zorvane::testing;

// ---- Reading the tag.

struct TagCase {
    // Also becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    std::string name;
    Bytes block;
    int orientation;
};

// GoogleTest finds this by argument type and uses it in its messages; without it, it would print
// the raw bytes of the struct.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadExifOrientationBlocks : public ::testing::TestWithParam<TagCase> {};

TEST_P(ReadExifOrientationBlocks, GiveTheTagOrOneWhenItCannotBeTrusted)
{
    EXPECT_EQ(ReadExifOrientation(GetParam().block), GetParam().orientation);
}

// Works on its own copy. The drop must not exceed the size, as the unsigned subtraction would wrap
// to a huge length.
Bytes Cut(Bytes bytes, size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Values outside 1 to 8 count as no orientation. The garbage case has a valid Exif prefix, but XY
// where TIFF needs II or MM for the byte order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadExifOrientationBlocks,
    ::testing::Values(TagCase{"LittleEndianWithPrefix", ExifBlock(6), 6},
                      TagCase{"BigEndianWithPrefix", ExifBlock(8, true), 8},
                      TagCase{"BareTiffAsPngAndWebpStoreIt", ExifBlock(3, false, false), 3},
                      TagCase{"BareBigEndianTiff", ExifBlock(5, true, false), 5},
                      TagCase{"ValueAboveEight", ExifBlock(9), 1}, TagCase{"ValueZero", ExifBlock(0), 1},
                      TagCase{"EntryCutShort", Cut(ExifBlock(6), 12), 1},
                      TagCase{"PrefixOnly", Bytes{'E', 'x', 'i', 'f', 0, 0}, 1},
                      TagCase{"Garbage", Bytes{'E', 'x', 'i', 'f', 0, 0, 'X', 'Y', 1, 2, 3, 4, 5, 6, 7, 8}, 1},
                      TagCase{"Empty", Bytes{}, 1}),
    [](const auto& info) { return info.param.name; });

// ---- Turning photos upright, in every format that carries an orientation.

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Two corners are enough to tell all eight orientations apart: the first fixes where the origin
// goes, the second whether the picture is also mirrored.
struct OrientationCase {
    int orientation;
    Corner red;   // where the stored top-left corner ends up
    Corner green; // where the stored top-right corner ends up
};

// From the EXIF definition of each value: which stored side becomes the upright top and left.
const std::vector<OrientationCase> kOrientations{
    {1, Corner::TopLeft, Corner::TopRight},       {2, Corner::TopRight, Corner::TopLeft},
    {3, Corner::BottomRight, Corner::BottomLeft}, {4, Corner::BottomLeft, Corner::BottomRight},
    {5, Corner::TopLeft, Corner::BottomLeft},     {6, Corner::TopRight, Corner::BottomRight},
    {7, Corner::BottomRight, Corner::TopRight},   {8, Corner::BottomLeft, Corner::TopLeft},
};

struct CarrierCase {
    std::string name;
    std::function<std::optional<Bytes>(const RgbaImage&, int orientation)> encode; // no value: no encoder
};

void PrintTo(const CarrierCase& c, std::ostream* os)
{
    *os << c.name;
}
void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << "orientation " << c.orientation;
}

// JPEG and HEIC blocks carry the Exif prefix, while PNG and WebP hold the bare TIFF data. The
// loader has to accept both forms.
const std::vector<CarrierCase> kCarriers{
    {"JpegExif", [](const RgbaImage& i, int o) { return EncodeJpeg(i, {.app1 = ExifBlock(o)}); }},
    {"JpegBigEndianExif", [](const RgbaImage& i, int o) { return EncodeJpeg(i, {.app1 = ExifBlock(o, true)}); }},
    {"PngExif", [](const RgbaImage& i, int o) { return EncodePng(i, {.exif = ExifBlock(o, false, false)}); }},
    {"WebpExif",
     [](const RgbaImage& i, int o) { return EncodeWebp(i, {.lossless = true, .exif = ExifBlock(o, false, false)}); }},
    // As phones write HEIC: the turn in irot/imir and the same value again in EXIF; only one applies.
    {"HeicTransformAndExif",
     [](const RgbaImage& i, int o) { return EncodeHeif(i, {.orientation = o, .exif = ExifBlock(o)}); }},
};

// Pairs every carrier with every orientation, 5 times 8 cases.
class UprightPhotos : public ::testing::TestWithParam<std::tuple<CarrierCase, OrientationCase>> {};

// The sides differ so that a missing swap of width and height shows. Both exceed two blocks, so
// the corner marks do not touch.
constexpr int kStoredWidth = 64;
constexpr int kStoredHeight = 40;
constexpr int kBlock = 16;

// Samples the middle of a corner block, away from edges that lossy coding blurs. In a
// 64-pixel-wide image the right-hand column is 64 - 1 - 8 = 55, within the block's 48 to 63.
std::array<int, 4> ColourNear(const RgbaImage& image, Corner corner)
{
    constexpr int kInset = kBlock / 2;
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    return PixelAt(image, right ? image.width - 1 - kInset : kInset, bottom ? image.height - 1 - kInset : kInset);
}

// Ignores alpha. A tolerance of 40 absorbs lossy coding yet keeps the marks distinct, since red or
// green differs from the 128 grey by at least 127 in a channel.
bool Near(const std::array<int, 4>& got, std::array<int, 3> want)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > 40) return false;
    return true;
}

TEST_P(UprightPhotos, PutTheMarkedCornersWhereTheOrientationSays)
{
    const auto& [carrier, c] = GetParam();
    const std::optional<Bytes> bytes =
        carrier.encode(CornerMarkedImage(kStoredWidth, kStoredHeight, kBlock), c.orientation);
    if (!bytes) GTEST_SKIP() << "libheif has no HEVC encoder on this machine";
    const std::string name = carrier.name + std::to_string(c.orientation);
    const ImageLoadResult result = LoadImageFile(WriteTempImage(name, *bytes), 0);
    ASSERT_TRUE(result.image) << result.error;
    // Values 5 to 8 include a quarter turn, so a stored 64x40 picture comes out as 40x64; 1 to 4
    // keep the sides.
    const bool swapped = c.orientation >= 5;
    EXPECT_EQ(result.image->width, swapped ? kStoredHeight : kStoredWidth);
    EXPECT_EQ(result.image->height, swapped ? kStoredWidth : kStoredHeight);
    for (Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}) {
        // The two corners without a mark must be grey, which catches a picture where a colour has
        // spread or been duplicated.
        const std::array<int, 3> want = corner == c.red     ? std::array{255, 0, 0}
                                        : corner == c.green ? std::array{0, 255, 0}
                                                            : std::array{128, 128, 128};
        EXPECT_TRUE(Near(ColourNear(*result.image, corner), want)) << "corner " << static_cast<int>(corner);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UprightPhotos,
                         ::testing::Combine(::testing::ValuesIn(kCarriers), ::testing::ValuesIn(kOrientations)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "Orientation" +
                                    std::to_string(std::get<1>(info.param).orientation);
                         });

TEST(UprightPhotosExif, IgnoresAGarbledBlockAndLoadsAsStored)
{
    // Prefix, byte order and the TIFF number 42 are valid, but the directory offset is 0xFFFFFFF0,
    // far past the ten bytes of TIFF data. The reader must reject the offset before following it.
    const Bytes garbled{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0xFF, 0xFF, 0xFF, 0xF0, 9, 9};
    const ImageLoadResult result =
        LoadImageFile(WriteTempImage("GarbledExif", EncodeJpeg(CornerMarkedImage(kStoredWidth, kStoredHeight, kBlock),
                                                               {.app1 = garbled})),
                      0);
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->width, kStoredWidth);
    EXPECT_TRUE(Near(ColourNear(*result.image, Corner::TopLeft), {255, 0, 0}));
}

} // namespace
} // namespace zorvane::platform
