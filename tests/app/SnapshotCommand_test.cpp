// The edit scene as `zorvane snapshot` draws it, against stored frames: a change to how the scene
// is written (prefabs, overrides) must leave what a person sees as it was.
// After a change meant to be seen, rewrite the frames and look at each before committing:
//   ZORVANE_UPDATE_GOLDEN=1 build/zorvane_tests --gtest_filter='EditSceneSnapshot*'
#include "app/SnapshotCommand.hpp"

#include "platform/raster/GoldenImage.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace zorvane::app {
namespace {

// Renders differ by a step or two of rounding between GCC and clang and between the AVX2 and
// baseline kernels; a moved, recoloured or hidden tile differs by far more.
constexpr int kRoundingTolerance = 2;

struct SnapshotCase {
    std::string name; // also the stored frame's name under tests/golden/edit_scene/
    std::string session;
    double atSeconds;
    int width, height; // the panel's small labels are drawn larger, so a one-pixel move shows
};

void PrintTo(const SnapshotCase& c, std::ostream* os)
{
    *os << c.name;
}

const SnapshotCase kSnapshotCases[] = {
    {"EditScreen", "[]", 1.5, 270, 480},
    // The panel as the scene file leaves it: twenty tiles, None selected.
    {"EffectsPanel", R"([{"at": 0.5, "tap": "BottomUI/EffectsButton"}])", 1.5, 360, 640},
};

class EditSceneSnapshot : public ::testing::TestWithParam<SnapshotCase> {};

TEST_P(EditSceneSnapshot, MatchesTheStoredFrameWithinRounding)
{
    const SnapshotCase& c = GetParam();
    const std::string dir = testing::TempFolder("edit_snapshot");
    // Flat blocks, so the stored frames stay small.
    ASSERT_TRUE(testing::WritePng(dir + "/photo.png", 90, 160, [](int x, int y) {
        const bool left = x < 45, top = y < 80;
        return top ? (left ? testing::Rgba{40, 90, 160, 255} : testing::Rgba{200, 120, 60, 255})
                   : (left ? testing::Rgba{60, 150, 90, 255} : testing::Rgba{150, 60, 140, 255});
    }));
    std::ofstream(dir + "/launch.json") << R"({"themeType": "inApp", "profileName": "T", "downloadedImage": ")" << dir
                                        << R"(/photo.png", "profileImage": ")" << dir << "/photo.png\"}";
    std::ofstream(dir + "/session.json") << c.session;

    SnapshotOptions options;
    options.run.launchPath = dir + "/launch.json";
    options.run.sessionPath = dir + "/session.json";
    options.run.assetDirectory = ZORVANE_ASSET_DIR;
    options.atSeconds = c.atSeconds;
    options.outputPath = dir + "/frame.png";
    options.width = c.width;
    options.height = c.height;
    testing::LogCapture quiet;
    ASSERT_EQ(RunSnapshot(options), 0);
    const auto frame = testing::ReadPng(options.outputPath);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(testing::MatchesGolden(*frame, "edit_scene/" + c.name, kRoundingTolerance));
}

INSTANTIATE_TEST_SUITE_P(Frames, EditSceneSnapshot, ::testing::ValuesIn(kSnapshotCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zorvane::app
