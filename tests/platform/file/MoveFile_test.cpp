/*
 * Checks moving a finished file to its final name without losing a file already there. MoveFile is
 * tested over the combinations of an existing target and permission to replace it;
 * MoveWithoutReplacing is tested once for each way it can do the move. The tests tell what
 * happened by content: the source holds "new" and a target in the way holds "old".
 */
#include "platform/file/MoveFile.hpp"

#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace zorvane::platform {
namespace {

// A file that cannot be opened reads as empty, which differs from both "new" and "old".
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
    // The one refusal is an existing target without leave to replace it; leave to replace does no
    // harm when nothing is there.
    for (const Case c :
         {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}, Case{false, true, true}}) {
        const std::string dir = testing::TempFolder("move-" + std::to_string(++n));
        const std::string from = dir + "/ZR_new.mp4", to = dir + "/video.mp4";
        std::ofstream(from) << "new";
        if (c.targetExists) std::ofstream(to) << "old";
        std::string error;
        EXPECT_EQ(MoveFile(from, to, c.replace, error), c.moved) << n;
        EXPECT_EQ(Read(to), c.moved ? "new" : "old") << n;
        // The source goes exactly when the move succeeds, so a refused move can be tried again
        // under another name.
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

// Each way alone, as on a system where the ones before it are missing (an Android build below
// API level 30 starts at the link; shared storage refuses links too).
class NoReplaceMoves : public ::testing::TestWithParam<NoReplaceMove> {};

TEST_P(NoReplaceMoves, MoveToAFreeNameOnlyAndLeaveEverythingElse)
{
    // The enum's number in the folder name keeps the three ways apart.
    const std::string dir = testing::TempFolder("no-replace-" + std::to_string(static_cast<int>(GetParam())));
    const std::string from = dir + "/.ZR.part", to = dir + "/ZR.mp4";
    std::ofstream(from) << "new";
    std::ofstream(to) << "old";
    // The result is an errno value, with 0 for success. The steps build on each other: a taken
    // name first, then the same name freed, then a source that is gone.
    EXPECT_EQ(MoveWithoutReplacing(from, to, GetParam()), EEXIST);
    EXPECT_EQ(Read(to), "old");
    EXPECT_EQ(Read(from), "new");

    std::filesystem::remove(to);
    EXPECT_EQ(MoveWithoutReplacing(from, to, GetParam()), 0);
    EXPECT_EQ(Read(to), "new");
    EXPECT_FALSE(std::filesystem::exists(from));

    // The move above used up the source, so this one fails and must not create the target.
    EXPECT_EQ(MoveWithoutReplacing(from, dir + "/other.mp4", GetParam()), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir + "/other.mp4"));
}

// Test names may hold only letters, digits and underscores, so each way is spelled out.
std::string WayName(const ::testing::TestParamInfo<NoReplaceMove>& info)
{
    switch (info.param) {
    case NoReplaceMove::Renameat2: return "Renameat2";
    case NoReplaceMove::Link: return "Link";
    case NoReplaceMove::CheckThenRename: return "CheckThenRename";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Ways, NoReplaceMoves,
                         ::testing::Values(NoReplaceMove::Renameat2, NoReplaceMove::Link,
                                           NoReplaceMove::CheckThenRename),
                         WayName);

} // namespace
} // namespace zorvane::platform
