#include "platform/image/ImageLoader.hpp"

#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"
#include "support/RunCommand.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvane::app {
namespace {

namespace fs = std::filesystem;

// Photos whose headers read but whose data does not decode are found while the video is being
// made; they must be refused as a check of every photo before the run refused them.
struct Photos {
    std::string dir, song, good, truncated, brokenScan, bomb, text;
};

const Photos& MakePhotos()
{
    static const Photos photos = [] {
        Photos p;
        p.dir = testing::TempFolder("make_photo_checks");
        std::string error;
        p.song = testing::WriteAudioFixture(p.dir, "song", testing::ToneAudio(44100, {440.0}, 1.0),
                                            platform::AudioFileFormat::Wav, error)
                     .value_or("");
        const testing::Bytes jpeg = testing::EncodeJpeg(testing::GradientImage(640, 480));
        p.good = p.dir + "/good.jpg";
        testing::WriteBytes(p.good, jpeg);
        p.truncated = p.dir + "/truncated.jpg";
        testing::WriteBytes(p.truncated, testing::Truncated(jpeg, jpeg.size() / 2));
        // An end-of-image marker halfway through the scan: the rest of the picture is missing.
        testing::Bytes broken = jpeg;
        broken[broken.size() / 2] = 0xFF;
        broken[broken.size() / 2 + 1] = 0xD9;
        p.brokenScan = p.dir + "/broken-scan.jpg";
        testing::WriteBytes(p.brokenScan, broken);
        p.bomb = p.dir + "/bomb.jpg";
        testing::WriteBytes(p.bomb, testing::JpegDeclaringSize(20000, 20000));
        p.text = p.dir + "/text.jpg";
        std::ofstream(p.text) << "not a picture";
        return p;
    }();
    return photos;
}

struct BadPhotoCase {
    std::string name;
    std::vector<std::string Photos::*> photos;
    std::string Photos::*named;
    bool asProfileImage = false;
};

void PrintTo(const BadPhotoCase& c, std::ostream* os)
{
    *os << c.name;
}

class MakePhotoChecks : public ::testing::TestWithParam<BadPhotoCase> {};

TEST_P(MakePhotoChecks, RefuseTheFirstBadPhotoWithItsLineAndLeaveNothing)
{
    const BadPhotoCase& c = GetParam();
    const Photos& p = MakePhotos();
    ASSERT_FALSE(p.song.empty());
    const std::string out = testing::TempFolder("make_photo_checks_" + c.name);
    std::vector<std::string> arguments{"make", p.song};
    for (std::string Photos::*photo : c.photos) arguments.push_back(p.*photo);
    if (c.asProfileImage) arguments.insert(arguments.end(), {"--profile-image", p.*c.named});
    arguments.insert(arguments.end(), {"--quiet", "-o", out + "/video.mp4"});

    const testing::CommandResult result = testing::RunZorvane(arguments);

    // The loader's own verdict on the file, as a check of it decoded says it.
    const std::string error = platform::LoadImageFile(p.*c.named, 64).error;
    ASSERT_FALSE(error.empty());
    const std::string line =
        "zorvane: " + std::string(c.asProfileImage ? "--profile-image " : "photo ") + p.*c.named + ": " + error + "\n";
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.err, line);
    EXPECT_EQ(result.out, "");
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << "left behind: " << ::testing::PrintToString(left);
}

using P = Photos;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MakePhotoChecks, ::testing::Values(
    BadPhotoCase{"TruncatedShownPhoto", {&P::good, &P::truncated, &P::good}, &P::truncated},
    BadPhotoCase{"BrokenScanFirstPhoto", {&P::brokenScan, &P::good}, &P::brokenScan},
    BadPhotoCase{"TruncatedPhotoPastTheSlideshow", {&P::good, &P::good, &P::good, &P::good, &P::good, &P::good, &P::truncated}, &P::truncated},
    BadPhotoCase{"TruncatedProfileImage", {&P::good, &P::good}, &P::truncated, true},
    BadPhotoCase{"DecompressionBombByItsHeader", {&P::good, &P::bomb}, &P::bomb},
    BadPhotoCase{"NotAPictureByItsHeader", {&P::good, &P::text}, &P::text},
    // The header refusal comes first, but the photo named is the first in the list that will not load.
    BadPhotoCase{"TruncatedBeforeANonPicture", {&P::good, &P::truncated, &P::text}, &P::truncated},
    BadPhotoCase{"LateBrokenBeforeALateTruncated", {&P::good, &P::brokenScan, &P::good, &P::truncated}, &P::brokenScan}),
    [](const ::testing::TestParamInfo<BadPhotoCase>& info) { return info.param.name; });
// clang-format on

} // namespace
} // namespace zorvane::app
