#include "platform/raster/VisibleRuns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

// One row per string: '#' a texel that is not clear, '.' a clear one; a row of ':' holds
// texels whose alpha is zero but whose colour is not (light added, not covered), also kept.
std::vector<uint8_t> Pixels(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> pixels;
    for (const std::string& row : rows)
        for (const char c : row) {
            const uint8_t v = c == '#' ? 200 : 0;
            pixels.insert(pixels.end(), {c == ':' ? uint8_t{9} : v, v, v, v});
        }
    return pixels;
}

std::vector<std::pair<int, int>> RowOf(const VisibleRuns& runs, int y)
{
    std::vector<std::pair<int, int>> out;
    for (const VisibleRun& r : runs.View().Row(y)) out.emplace_back(r.begin, r.end);
    return out;
}

using Runs = std::vector<std::pair<int, int>>;

TEST(VisibleRuns, ListEachRowsRunsWithShortGapsKeptInside)
{
    const std::vector<std::string> rows = {
        "....................", // clear
        "####################", // whole
        "##.......#..........", // a gap of 7 stays inside
        "#........#.........#", // gaps of 8 split
        "..###.........######", // ends at the edge
        ":...................", // alpha zero, colour not
    };
    const std::vector<uint8_t> pixels = Pixels(rows);
    const VisibleRuns runs(pixels.data(), 20, static_cast<int>(rows.size()));
    ASSERT_TRUE(runs.View());
    EXPECT_EQ(RowOf(runs, 0), Runs{});
    EXPECT_EQ(RowOf(runs, 1), (Runs{{0, 20}}));
    EXPECT_EQ(RowOf(runs, 2), (Runs{{0, 10}}));
    EXPECT_EQ(RowOf(runs, 3), (Runs{{0, 1}, {9, 10}, {19, 20}}));
    EXPECT_EQ(RowOf(runs, 4), (Runs{{2, 5}, {14, 20}}));
    EXPECT_EQ(RowOf(runs, 5), (Runs{{0, 1}}));
}

TEST(VisibleRuns, AreNotKnownUntilWorkedOutAndSurviveAMove)
{
    EXPECT_FALSE(VisibleRuns{}.View());
    const std::vector<uint8_t> pixels = Pixels({"..##"});
    std::vector<VisibleRuns> grown;
    grown.emplace_back(pixels.data(), 4, 1);
    const RunsView view = grown[0].View();
    for (int i = 0; i < 20; ++i) grown.emplace_back(); // the first one moves
    ASSERT_EQ(view.Row(0).size(), 1u);
    EXPECT_EQ(view.Row(0)[0].begin, 2);
    EXPECT_EQ(view.Row(0)[0].end, 4);
}

} // namespace
} // namespace zorvane::platform
