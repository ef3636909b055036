/*
 * Checks moving a file onto a free or a taken name. Each case gets its own folder and tells the
 * two files apart by their text, so the result shows which one survived. A refused move must leave
 * both source and target as they were.
 */
#include "platform/file/MoveFile.hpp"

#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvane::platform {
namespace {

// A file that cannot be opened reads as empty text, so a missing target fails the comparison.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MoveFile, RenamesWithoutEverReplacingUnlessAsked)
{
    struct Case {
        bool targetExists;
        bool replace;
        bool moved;
    };
    int n = 0;
    // Only a taken target without leave to replace it is refused; replace with a free target is an
    // ordinary move.
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}, Case{false, true, true}}) {
        const std::string dir = testing::TempFolder("move-" + std::to_string(++n));
        const std::string from = dir + "/ZR_new.mp4", to = dir + "/video.mp4";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the move.
        std::ofstream(from) << "new";
        if (c.targetExists) std::ofstream(to) << "old";
        std::string error;
        EXPECT_EQ(MoveFile(from, to, c.replace, error), c.moved) << n;
        EXPECT_EQ(Read(to), c.moved ? "new" : "old") << n;
        EXPECT_EQ(std::filesystem::exists(from), !c.moved) << n;
        if (!c.moved) {
            EXPECT_NE(error.find("exists"), std::string::npos) << error;
        }
    }
}

TEST(MoveFile, AMissingSourceIsAnErrorAndTouchesNothing)
{
    const std::string dir = testing::TempFolder("move-missing");
    std::string error;
    EXPECT_FALSE(MoveFile(dir + "/absent.mp4", dir + "/video.mp4", false, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/video.mp4"));
}

} // namespace
} // namespace zorvane::platform
