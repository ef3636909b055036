/*
 * Checks that WriteWholeFile lets a file appear under its name only when its content is complete.
 * The caller passes a callback that writes to a FILE and returns whether it succeeded; on failure
 * the old file stays and no partial one is left. Links are written through, anything but a regular
 * file is refused, and leftovers of stopped runs in the same folder are cleared along the way.
 */
#include "platform/file/WholeFile.hpp"

#include "platform/file/OwnedName.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

bool WriteText(const std::string& path, const std::string& text, std::string& error)
{
    // fputs gives a negative value on failure, which the callback passes on as false.
    return WriteWholeFile(
        path, [&](FILE* f) { return std::fputs(text.c_str(), f) >= 0; }, error);
}

TEST(WriteWholeFile, ReplacesTheFileOnlyWhenCompleteAndWritesThroughALink)
{
    const std::string folder = testing::TempFolder("whole_replace");
    std::ofstream(folder + "/out.png") << "before";
    std::string error;
    EXPECT_FALSE(WriteWholeFile(
        folder + "/out.png",
        [](FILE* f) {
            std::fputs("half", f);
            return false; // as a write that ran out of room
        },
        error));
    EXPECT_EQ(testing::FileText(folder + "/out.png"), "before");
    // The half-written data must be gone too, not just kept out of out.png.
    EXPECT_EQ(testing::FolderNames(folder), std::vector<std::string>{"out.png"});

    // Set by hand so that the check below shows the new content taking over the old file's
    // permissions rather than the defaults.
    fs::permissions(folder + "/out.png", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteText(folder + "/out.png", "after", error)) << error;
    EXPECT_EQ(testing::FileText(folder + "/out.png"), "after");
    EXPECT_EQ(fs::status(folder + "/out.png").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // The target is relative, so it has to be resolved from the link's folder, not from the
    // working directory.
    fs::create_symlink("out.png", folder + "/link.png");
    ASSERT_TRUE(WriteText(folder + "/link.png", "through", error)) << error;
    // Replacing the link itself would leave a regular file here and the old text in out.png.
    EXPECT_TRUE(fs::is_symlink(folder + "/link.png"));
    EXPECT_EQ(testing::FileText(folder + "/out.png"), "through");
}

TEST(WriteWholeFile, RefusesWhatIsNotARegularFileAndLeavesItThere)
{
    const std::string folder = testing::TempFolder("whole_special");
    const std::string fifo = folder + "/pipe.png";
    // Opening a pipe for writing waits for a reader, and there is none here, so the refusal has to
    // come before the file is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder + "/dir.png");
    ASSERT_TRUE(fs::is_character_file("/dev/null")) << "a machine whose /dev/null is a file would lose it";
    for (const std::string& path : {fifo, folder + "/dir.png", std::string("/dev/null")}) {
        std::string error;
        EXPECT_FALSE(WriteText(path, "x", error)) << path;
        EXPECT_EQ(error, "cannot write '" + path + "': not a regular file; it is left as it is");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder + "/dir.png"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(testing::FolderNames(folder), (std::vector<std::string>{"dir.png", "pipe.png"}));
}

TEST(WriteWholeFile, RemovesTheLeftoversOfAStoppedRunInTheFolder)
{
    const std::string folder = testing::TempFolder("whole_stale");
    // Named as an earlier write of sheet.png by a process that has ended; the next write into the
    // folder must remove it and log that.
    const std::string stale = OwnedNameFor(".sheet.png", testing::DeadProcessId(), 1, 7);
    std::ofstream(folder + "/" + stale) << "half";
    const testing::LogCapture log;
    std::string error;
    ASSERT_TRUE(WriteText(folder + "/sheet.png", "whole", error)) << error;
    EXPECT_EQ(testing::FolderNames(folder), std::vector<std::string>{"sheet.png"});
    EXPECT_EQ(log.lines, std::vector<std::string>{"removed '" + folder + "/" + stale + "', left by a stopped run"});
}

} // namespace
} // namespace zorvane::platform
