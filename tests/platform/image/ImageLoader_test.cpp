/*
 * Builds image files in memory with test encoders, writes them to temp folders and checks what
 * LoadImageFile and CheckImageHeaders make of them. Tables of cases feed shared test bodies:
 * damaged or oversized input must give an error and no image, while intact input must come back
 * close to the gradient it was encoded from. The expected pixels come from the same generator that
 * fed the encoder, so no reference pictures are needed. A case whose encoder returns no value is
 * skipped, not failed.
 */
#include "platform/image/ImageLoader.hpp"

#include "platform/image/ImageTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zorvane::platform {
namespace {

using namespace zorvane::testing;

// ---- Failures: no image, and an error that names the cause.

struct FailureCase {
    // Becomes the gtest suffix, so it must be unique and hold only letters, digits or underscores.
    // It also names the temp file, and refusedByHeaders below matches some names literally.
    std::string name;
    // Called inside the test body, so the encoding is not done while the table is being
    // registered.
    std::function<std::optional<Bytes>()> bytes; // no value: the case needs an encoder this machine lacks
    // A part of the message is enough: "PNG:" pins the format and leaves the rest of the wording
    // free.
    std::string cause;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageLoaderFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ImageLoaderFailures, GiveNoImageAndNameTheCause)
{
    const std::optional<Bytes> bytes = GetParam().bytes();
    // GTEST_SKIP returns from the test, so the dereferences below are reached only with a value.
    if (!bytes) GTEST_SKIP() << "libheif has no HEVC encoder on this machine";
    // WriteTempImage ends the name in .txt, so a cause such as "PNG:" also shows that the format
    // was found from the content.
    const ImageLoadResult result = LoadImageFile(WriteTempImage(GetParam().name, *bytes), 1080);
    EXPECT_FALSE(result.image);
    EXPECT_NE(result.error.find(GetParam().cause), std::string::npos) << result.error;
}

// What the headers refuse is refused in the decode's words; the rest is left to the decode.
TEST_P(ImageLoaderFailures, FailTheHeaderCheckOnlyAsTheDecodeFails)
{
    const std::optional<Bytes> bytes = GetParam().bytes();
    if (!bytes) GTEST_SKIP() << "libheif has no HEVC encoder on this machine";
    const std::string path = WriteTempImage(GetParam().name, *bytes);
    bool light = false;
    const std::string headers = CheckImageHeaders(path, light);
    // An empty string means the headers raised no objection. Otherwise the text must equal the
    // decode's error exactly, not just share its cause.
    if (!headers.empty()) {
        EXPECT_EQ(headers, LoadImageFile(path, 1080).error);
    }
    // The comparison below works both ways: a case the headers refuse must be listed here, and a
    // case not listed must pass them even though its decode fails. PNG, WebP and HEIF files
    // declaring too many pixels are not listed, so their size is expected to be refused by the
    // decode alone.
    const bool refusedByHeaders = GetParam().name == "EmptyFile" || GetParam().name == "TextFile" ||
                                  GetParam().name == "JpegHeaderOnly" || GetParam().name == "JpegGarbledHeader" ||
                                  GetParam().name == "JpegDeclaring20000Square";
    EXPECT_EQ(!headers.empty(), refusedByHeaders) << headers;
}

Bytes Gradient(const std::function<Bytes(const RgbaImage&)>& encode, int width = 64, int height = 48)
{
    return encode(GradientImage(width, height));
}

// Takes and returns an optional so that a missing HEIF encoder passes through to the skip in the
// test. The half rounds down: 101 bytes leave 50.
std::optional<Bytes> CutInHalf(std::optional<Bytes> bytes)
{
    if (bytes) bytes->resize(bytes->size() / 2);
    return bytes;
}

Bytes WithByteFlipped(Bytes bytes, size_t at)
{
    // XOR with 0xFF changes the byte whatever it was, and at() throws if the file is too short. In
    // a PNG the signature, chunk length, type and 13 data bytes fill offsets 0 to 28, so offset 30
    // lies in the header's checksum at 29 to 32.
    bytes.at(at) ^= 0xFF;
    return bytes;
}

Bytes WithGarbageAfter(Bytes bytes, size_t keep)
{
    // The filler depends only on the position, so each run sees the same file: offset 4 gets 4 *
    // 37 + 11 = 159. Keeping 4 bytes of a JPEG leaves its start marker, enough for the error to
    // begin with "JPEG:".
    for (size_t i = keep; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

// Gradient and the case tables call an encoder with the image alone; EncodeJpeg can also take
// options, so it is wrapped to fit that shape.
Bytes Jpeg(const RgbaImage& image)
{
    return EncodeJpeg(image);
}
Bytes ProgressiveJpeg(const RgbaImage& image)
{
    return EncodeJpeg(image, {.progressive = true});
}
Bytes Png(const RgbaImage& image)
{
    return EncodePng(image);
}
Bytes Webp(const RgbaImage& image)
{
    return EncodeWebp(image);
}

// The last scan repeated until the file holds `scans` of them: libjpeg decodes each again.
Bytes WithLastScanRepeated(Bytes bytes, int scans)
{
    // Searches backwards from the end marker for FF DA, which starts a scan. Compressed scan data
    // cannot contain that pair, because an FF there is followed by 00 or a restart marker. The
    // input must end in its two-byte end marker.
    size_t sos = bytes.size() - 2;
    while (sos > 0 && !(bytes[sos] == 0xFF && bytes[sos + 1] == 0xDA)) --sos;
    // Leaves out the end marker, since a decoder would stop at the first one and never reach the
    // copies after it.
    const Bytes scan(bytes.begin() + static_cast<std::ptrdiff_t>(sos), bytes.end() - 2);
    Bytes out(bytes.begin(), bytes.end() - 2);
    // Counting starts at 10, taken as the scans already present, so asking for 5000 appends 4990
    // copies, far beyond the limit of 1000 in the expected message.
    for (int i = 10; i < scans; ++i) out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Matched in full by the truncation cases, so that an error about the headers cannot pass for one
// about missing scan data.
const std::string kTruncatedJpeg = "JPEG: the file is truncated or its image data corrupt";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ImageLoaderFailures, ::testing::Values(
    FailureCase{"EmptyFile", [] { return Bytes{}; }, "empty file"},
    FailureCase{"TextFile", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, "not a JPEG, PNG, WebP or HEIF file"},
    // 640x480: mostly scan data, so that the cut falls inside the scans rather than the headers.
    FailureCase{"JpegCutInHalf", [] { return CutInHalf(Gradient(Jpeg, 640, 480)); }, kTruncatedJpeg},
    FailureCase{"ProgressiveJpegCutInHalf", [] { return CutInHalf(Gradient(ProgressiveJpeg, 640, 480)); }, kTruncatedJpeg},
    FailureCase{"ProgressiveJpegOf5000Scans", [] { return WithLastScanRepeated(Gradient(ProgressiveJpeg), 5000); }, "JPEG: has more than 1000 scans, refused as too slow to decode"},
    FailureCase{"JpegHeaderOnly", [] { return Truncated(Gradient(Jpeg), 40); }, "JPEG:"},
    FailureCase{"JpegGarbledHeader", [] { return WithGarbageAfter(Gradient(Jpeg), 4); }, "JPEG:"},
    FailureCase{"PngCutInHalf", [] { return CutInHalf(Gradient(Png)); }, "PNG:"},
    FailureCase{"PngBrokenHeaderChecksum", [] { return WithByteFlipped(Gradient(Png), 30); }, "PNG:"},
    FailureCase{"WebpCutInHalf", [] { return CutInHalf(Gradient(Webp)); }, "WebP:"},
    FailureCase{"HeifCutInHalf", [] { return CutInHalf(EncodeHeif(GradientImage(64, 48))); }, "HEIF:"},
    FailureCase{"JpegDeclaring20000Square", [] { return JpegDeclaringSize(20000, 20000); }, "JPEG: declares 20000x20000, over the 100-megapixel limit"},
    FailureCase{"PngDeclaring20000Square", [] { return PngDeclaringSize(20000, 20000); }, "PNG: declares 20000x20000, over the 100-megapixel limit"},
    FailureCase{"WebpDeclaring16384Square", [] { return WebpDeclaringSize(16384, 16384); }, "WebP: declares 16384x16384, over the 100-megapixel limit"},
    FailureCase{"HeifDeclaring20000Square", [] { return HeifDeclaringSize(20000, 20000); }, "HEIF: declares 20000x20000, over the 100-megapixel limit"},
    // Exactly 100 megapixels is allowed: this one gets as far as decoding, where its data runs out.
    FailureCase{"JpegDeclaring10000Square", [] { return JpegDeclaringSize(10000, 10000); }, kTruncatedJpeg}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(ImageLoaderFiles, MissingFileEmptyPathAndFolderGiveTheirCause)
{
    const std::string folder = TempFolder("image_files");
    EXPECT_EQ(LoadImageFile(folder + "/absent.jpg", 1080).error, "cannot open: No such file or directory");
    EXPECT_EQ(LoadImageFile("", 1080).error, "empty path");
    // The folder exists, so it must be refused for what it is and not as a missing file.
    const ImageLoadResult result = LoadImageFile(folder, 1080);
    EXPECT_FALSE(result.image);
    EXPECT_EQ(result.error, "not a regular file");
}

// ---- Every format: the gradient photo comes back as written, whatever the file is called.

enum class Expect { Colour, Grey };

// The defaults describe a lossless, opaque colour case, so a table row states only where it
// differs.
struct FormatCase {
    std::string name;
    std::function<std::optional<Bytes>(const RgbaImage&)> encode; // no value: no encoder here
    bool alpha = false;
    Expect expect = Expect::Colour;
    double meanTolerance = 0.0; // 0 for lossless formats
    int maxTolerance = 0;
    // Keep both sides even and the width no smaller than the height: the cap test asks for half
    // the width and expects exactly half of each side, 96x64 giving 48x32. The palette case uses
    // 16x16 because its 256 pixels cannot need more than the 256 entries a PNG palette can hold.
    int width = 96;
    int height = 64;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// Grey is expected to be the red channel repeated, with alpha untouched: (200, 120, 40, 255)
// becomes (200, 200, 200, 255).
RgbaImage ExpectedPixels(const RgbaImage& source, Expect expect)
{
    RgbaImage expected = source;
    if (expect == Expect::Grey)
        for (size_t i = 0; i < expected.pixels.size(); i += 4)
            expected.pixels[i + 1] = expected.pixels[i + 2] = expected.pixels[i];
    return expected;
}

class ImageLoaderFormats : public ::testing::TestWithParam<FormatCase> {
protected:
    // Passes on a missing encoder as no value, for the caller to skip. The tag gives each test its
    // own temp folder, such as image_HeicGradient and image_HeicCapped.
    std::optional<std::string> Write(const RgbaImage& source, const std::string& tag)
    {
        const std::optional<Bytes> bytes = GetParam().encode(source);
        if (!bytes) return std::nullopt;
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
        // return void.
        EXPECT_FALSE(bytes->empty());
        return WriteTempImage(GetParam().name + tag, *bytes);
    }
};

TEST_P(ImageLoaderFormats, DecodeTheGradientPhoto)
{
    const FormatCase& c = GetParam();
    const RgbaImage source = GradientImage(c.width, c.height, c.alpha);
    const std::optional<std::string> path = Write(source, "Gradient");
    if (!path) GTEST_SKIP() << "libheif has no encoder for this codec on this machine";
    // A cap of 0 means no limit, so the result can be compared with the source pixel by pixel.
    const ImageLoadResult result = LoadImageFile(*path, 0);
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->width, c.width);
    EXPECT_EQ(result.image->height, c.height);
    // Compare reports 255 for both figures when the buffers differ in size, so a mismatch fails
    // instead of reading out of range.
    const Difference d = Compare(*result.image, ExpectedPixels(source, c.expect));
    EXPECT_LE(d.mean, c.meanTolerance);
    EXPECT_LE(d.max, c.maxTolerance);
}

TEST_P(ImageLoaderFormats, HalveToTheCapKeepingTheMeanColour)
{
    const FormatCase& c = GetParam();
    const RgbaImage source = GradientImage(c.width, c.height, c.alpha);
    const std::optional<std::string> path = Write(source, "Capped");
    if (!path) GTEST_SKIP() << "libheif has no encoder for this codec on this machine";
    const ImageLoadResult result = LoadImageFile(*path, c.width / 2);
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_EQ(result.image->width, c.width / 2);
    EXPECT_EQ(result.image->height, c.height / 2);
    // Shrinking leaves no one-to-one pixels to compare, so averages are used. Weighting by alpha
    // keeps the colour of fully transparent pixels out of them.
    const std::array<double, 4> got = AlphaWeightedMean(*result.image);
    const std::array<double, 4> want = AlphaWeightedMean(ExpectedPixels(source, c.expect));
    // One level of slack for rounding is added to the codec's own loss: lossy WebP gets 1.0 + 2.0
    // = 3.0, PNG gets 1.0.
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(got[channel], want[channel], 1.0 + c.meanTolerance) << channel;
}

TEST_P(ImageLoaderFormats, LoadASinglePixel)
{
    const RgbaImage source{1, 1, {200, 120, 40, 255}};
    const std::optional<std::string> path = Write(source, "Pixel");
    if (!path) GTEST_SKIP() << "libheif has no encoder for this codec on this machine";
    // The cap is far above the size, so this also checks that a small image is not enlarged.
    const ImageLoadResult result = LoadImageFile(*path, 1080);
    ASSERT_TRUE(result.image) << result.error;
    ASSERT_EQ(result.image->width, 1);
    ASSERT_EQ(result.image->height, 1);
    EXPECT_LE(Compare(*result.image, ExpectedPixels(source, GetParam().expect)).max, GetParam().maxTolerance);
}

// Cut at many points and with bytes flipped, a file gives either an image or an error, never a crash.
TEST_P(ImageLoaderFormats, SurviveEveryTruncationAndCorruption)
{
    const std::optional<Bytes> bytes =
        GetParam().encode(GradientImage(GetParam().width, GetParam().height, GetParam().alpha));
    if (!bytes) GTEST_SKIP() << "libheif has no encoder for this codec on this machine";
    const std::string path = TempFolder("image_damage_" + GetParam().name) + "/damaged";
    constexpr size_t kSteps = 24;
    for (size_t step = 0; step < kSteps; ++step) {
        // Spreads 24 positions over the file: 2400 bytes give 0, 100 and so on up to 2300. The
        // result stays below the size, so the flip is in range, and step 0 makes the truncated
        // copy an empty file.
        const size_t at = bytes->size() * step / kSteps;
        Bytes flipped = *bytes;
        flipped[at] ^= 0x5A;
        for (const Bytes& damaged : {Truncated(*bytes, at), flipped}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " of " + std::to_string(bytes->size()));
            ASSERT_TRUE(WriteBytes(path, damaged));
            const ImageLoadResult result = LoadImageFile(path, 48);
            // Exactly one of image and error must be present. Which one is left open, since a
            // flipped byte may go unnoticed by the decoder.
            EXPECT_NE(result.image.has_value(), !result.error.empty());
            if (result.image) {
                EXPECT_EQ(result.image->pixels.size(), size_t(result.image->width) * result.image->height * 4);
            }
        }
    }
}

Bytes JpegGrey(const RgbaImage& i)
{
    return EncodeJpeg(i, {.colour = JpegColour::Grey});
}
Bytes JpegCmyk(const RgbaImage& i)
{
    return EncodeJpeg(i, {.colour = JpegColour::Cmyk});
}
// The table allows no difference here, so 8-bit levels must survive the trip through 16 bits
// unchanged.
Bytes PngRgb16(const RgbaImage& i)
{
    return EncodePng(i, {.channels = PngChannels::Rgb, .bitDepth = 16});
}
Bytes PngGrey(const RgbaImage& i)
{
    return EncodePng(i, {.channels = PngChannels::Grey});
}
Bytes PngGreyAlpha16(const RgbaImage& i)
{
    return EncodePng(i, {.channels = PngChannels::GreyAlpha, .bitDepth = 16});
}
Bytes PngInterlaced(const RgbaImage& i)
{
    return EncodePng(i, {.interlaced = true});
}
Bytes PngPalette(const RgbaImage& i)
{
    return EncodePng(i, {.channels = PngChannels::Palette});
}
Bytes WebpAlpha(const RgbaImage& i)
{
    return EncodeWebp(i, {.alpha = true});
}
Bytes WebpLosslessAlpha(const RgbaImage& i)
{
    return EncodeWebp(i, {.lossless = true, .alpha = true});
}
// Optional because libheif may lack an encoder for the codec; the tests then skip.
std::optional<Bytes> Heic(const RgbaImage& i)
{
    return EncodeHeif(i, {.codec = HeifCodec::Hevc});
}
std::optional<Bytes> Avif(const RgbaImage& i)
{
    return EncodeHeif(i, {.codec = HeifCodec::Av1});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ImageLoaderFormats, ::testing::Values(
    //         name                          encoder            alpha  expect          mean  max  size
    FormatCase{"JpegBaseline",               Jpeg,              false, Expect::Colour, 1.5, 12},
    FormatCase{"JpegProgressive",            ProgressiveJpeg,   false, Expect::Colour, 1.5, 12},
    FormatCase{"JpegGrey",                   JpegGrey,          false, Expect::Grey,   1.5, 12},
    FormatCase{"JpegAdobeCmyk",              JpegCmyk,          false, Expect::Colour, 1.5, 12},
    FormatCase{"PngRgba",                    Png,               true},
    FormatCase{"PngRgb16Bit",                PngRgb16,          false},
    FormatCase{"PngGrey",                    PngGrey,           false, Expect::Grey},
    FormatCase{"PngGreyAlpha16Bit",          PngGreyAlpha16,    true,  Expect::Grey},
    FormatCase{"PngInterlaced",              PngInterlaced,     true},
    FormatCase{"PngPaletteWithTransparency", PngPalette,        true,  Expect::Colour, 0.0, 0,   16, 16},
    FormatCase{"WebpLossy",                  Webp,              false, Expect::Colour, 2.0, 16},
    FormatCase{"WebpLossyAlpha",             WebpAlpha,         true,  Expect::Colour, 2.0, 16},
    FormatCase{"WebpLosslessAlpha",          WebpLosslessAlpha, true},
    FormatCase{"Heic",                       Heic,              false, Expect::Colour, 2.0, 16},
    FormatCase{"Avif",                       Avif,              false, Expect::Colour, 2.0, 16}),
    [](const auto& info) { return info.param.name; });
// clang-format on

// ---- Phone-sized JPEGs: decoded at a reduced scale, then resampled to exactly the cap.

struct PhotoCase {
    std::string name;
    // The size as stored, before the orientation is applied. Orientation 6 swaps the sides, so
    // 4000x3000 is shown as 3000x4000 and fits a cap of 1080 as 810x1080.
    int width, height, orientation;
    int expectedWidth, expectedHeight;
};

void PrintTo(const PhotoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageLoaderPhotos : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(ImageLoaderPhotos, ComeOutUprightAtTheCapWithTheirGradient)
{
    const PhotoCase& c = GetParam();
    // Orientation 1 is already upright, so those files carry no Exif block and cover the case
    // where the tag is absent.
    const Bytes app1 = c.orientation == 1 ? Bytes{} : ExifBlock(c.orientation);
    const ImageLoadResult result = LoadImageFile(
        WriteTempImage(c.name, EncodeJpeg(GradientImage(c.width, c.height), {.quality = 90, .app1 = app1})), 1080);
    ASSERT_TRUE(result.image) << result.error;
    ASSERT_EQ(result.image->width, c.expectedWidth);
    ASSERT_EQ(result.image->height, c.expectedHeight);
    // Held sideways (orientation 6), the stored left-to-right red runs top to bottom and the
    // stored top-to-bottom green runs right to left.
    const int w = c.expectedWidth;
    const int h = c.expectedHeight;
    RgbaImage expected = GradientImage(w, h);
    // The orientation test sits in the loop condition, so upright photos keep the plain gradient.
    for (int y = 0; y < h && c.orientation == 6; ++y)
        for (int x = 0; x < w; ++x) {
            // Red climbs from 0 in the top row to 255 in the bottom one, and green falls from 255
            // at the left to 0 at the right. Blue and alpha stay as GradientImage set them.
            expected.pixels[(size_t(y) * w + x) * 4] = static_cast<uint8_t>(y * 255 / (h - 1));
            expected.pixels[(size_t(y) * w + x) * 4 + 1] = static_cast<uint8_t>((w - 1 - x) * 255 / (w - 1));
        }
    const Difference d = Compare(*result.image, expected);
    EXPECT_LE(d.mean, 1.5);
    EXPECT_LE(d.max, 12);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageLoaderPhotos,
                         ::testing::Values(PhotoCase{"Landscape4000x3000", 4000, 3000, 1, 1080, 810},
                                           PhotoCase{"Portrait3000x4000", 3000, 4000, 1, 810, 1080},
                                           PhotoCase{"SidewaysPortraitStoredAs4000x3000", 4000, 3000, 6, 810, 1080}),
                         [](const auto& info) { return info.param.name; });

// A JPEG of one scan decodes a few rows at a time; a progressive one, or another format, may hold
// the whole picture.
TEST(ImageLoaderHeaders, TellALightDecodeByTheJpegsScans)
{
    const struct {
        const char* name;
        Bytes bytes;
        bool light;
    } cases[] = {
        {"sequential.jpg", Gradient(Jpeg), true},
        {"sequential-cut.jpg", Truncated(Gradient(Jpeg, 640, 480), 4000), true},
        {"progressive.jpg", Gradient(ProgressiveJpeg), false},
        {"photo.png", Gradient(Png), false},
        {"photo.webp", Gradient(Webp), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the wrong answer, so a check that never sets the flag fails.
        bool light = !c.light;
        // The cut file must pass too: its headers are whole, and the lost scan data is for the
        // decode to report.
        EXPECT_EQ(CheckImageHeaders(WriteTempImage(c.name, c.bytes), light), "");
        EXPECT_EQ(light, c.light);
    }
}

TEST(ImageLoaderJpeg, LoadsAFileThatOnlyLacksItsEndMarker)
{
    const Bytes whole = EncodeJpeg(GradientImage(64, 48));
    // Makes sure that the two bytes cut off below are the end marker and not picture data.
    ASSERT_EQ(whole[whole.size() - 2], 0xFF);
    ASSERT_EQ(whole[whole.size() - 1], 0xD9);
    const ImageLoadResult result =
        LoadImageFile(WriteTempImage("JpegWithoutEoi", Truncated(whole, whole.size() - 2)), 0);
    ASSERT_TRUE(result.image) << result.error;
    EXPECT_LE(Compare(*result.image, GradientImage(64, 48)).max, 12);
}

} // namespace
} // namespace zorvane::platform
