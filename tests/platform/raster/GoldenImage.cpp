/*
 * Decides whether a rendered image matches its stored PNG, or overwrites that PNG when the
 * environment asks for it. MatchesGolden loads the golden through ReadPng, compares sizes, and
 * only then lets Describe walk the pixels; an empty problem string means a match. A mismatch
 * leaves the actual image in the build tree, and a later match or rewrite of the same name removes
 * it.
 */
#include "platform/raster/GoldenImage.hpp"

#include "platform/raster/PngFile.hpp"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace zorvane::testing {
namespace {

bool UpdateRequested()
{
    const char* flag = std::getenv("ZORVANE_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// Both images must have the same size, since one index serves both pixel arrays; the caller checks
// this first. A pixel's difference is that of its worst channel: at tolerance 6, channel gaps of
// 2, 0, 9 and 0 give 9 and count as one bad pixel.
std::string Describe(const platform::RgbaImage& actual, const platform::RgbaImage& golden, int tolerance)
{
    int bad = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            int diff = 0;
            for (int c = 0; c < 4; ++c) {
                const size_t i = (static_cast<size_t>(y) * actual.width + x) * 4 + c;
                diff = std::max(diff, std::abs(actual.pixels[i] - golden.pixels[i]));
            }
            worst = std::max(worst, diff);
            if (diff <= tolerance) continue;
            if (bad++ == 0) firstX = x, firstY = y;
        }
    if (bad == 0) return {};
    std::ostringstream out;
    out << bad << " pixels differ by more than " << tolerance << " (worst " << worst << "), first at (" << firstX
        << ", " << firstY << ")";
    return out.str();
}

} // namespace

std::string GoldenDirectory()
{
    // parent_path drops the last component, so /src/assets leads to /src/tests/golden; with a
    // trailing slash it would drop just the slash.
    return std::filesystem::path(ZORVANE_ASSET_DIR).parent_path().string() + "/tests/golden";
}

std::string ActualDirectory()
{
    return std::string(ZORVANE_BINARY_DIR) + "/golden-actual";
}

std::optional<platform::RgbaImage> ReadPng(const std::string& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Set before the size is computed, because PNG_IMAGE_SIZE depends on it; libpng then converts
    // whatever the file holds to four 8-bit channels.
    png.format = PNG_FORMAT_RGBA;
    platform::RgbaImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

::testing::AssertionResult MatchesGolden(const platform::RgbaImage& actual, const std::string& name, int tolerance)
{
    const std::string golden = GoldenDirectory() + "/" + name + ".png";
    const std::string actualPath = ActualDirectory() + "/" + name + ".actual.png";
    std::string error;
    if (UpdateRequested()) {
        if (!platform::WritePng(actual, golden, error)) return ::testing::AssertionFailure() << error;
        std::filesystem::remove(actualPath);
        return ::testing::AssertionSuccess() << "golden " << golden << " rewritten";
    }
    const std::optional<platform::RgbaImage> expected = ReadPng(golden);
    std::string problem;
    if (!expected) problem = "no golden at " + golden + " (ZORVANE_UPDATE_GOLDEN=1 makes it)";
    else if (expected->width != actual.width || expected->height != actual.height)
        problem = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
                  " differs from the golden's " + std::to_string(expected->width) + "x" +
                  std::to_string(expected->height);
    else problem = Describe(actual, *expected, tolerance);
    if (problem.empty()) {
        std::filesystem::remove(actualPath);
        return ::testing::AssertionSuccess();
    }
    // The error code keeps a failure here from throwing out of the test; the write below reports
    // its own error.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(actualPath).parent_path(), ignored);
    if (!platform::WritePng(actual, actualPath, error)) problem += "; " + error;
    return ::testing::AssertionFailure() << name << ": " << problem << "; actual written to " << actualPath;
}

} // namespace zorvane::testing
