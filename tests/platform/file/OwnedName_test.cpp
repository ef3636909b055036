/*
 * Checks how unfinished files of a stopped run are told from everything else by name, and how a
 * folder is cleared of them. A name made by OwnedNameFor carries the writer's process id and start
 * time, so a process id used again by a later process does not protect an old file.
 * LeftByStoppedRun judges the name alone; RemoveStaleParts also looks at what kind of entry bears
 * it.
 */
#include "platform/file/OwnedName.hpp"

#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(OwnedName, OnlyNamesWeMadeWhoseWriterIsGoneAreLeftovers)
{
    const int dead = testing::DeadProcessId();
    // The parent serves as a writer other than this process that is still running.
    const long long parent = ::getppid();
    const unsigned long long parentStart = ProcessStartTicks(parent);
    ASSERT_GT(parentStart, 0u);
    std::string forged = OwnedNameFor(".v.mp4", dead, 5, 0xabc);
    // ".part" is five characters, so the sixth from the end is the last digit before it. Swapping
    // to 0 or 1 this way always changes it.
    forged[forged.size() - 6] = forged[forged.size() - 6] == '0' ? '1' : '0'; // check figure off by one digit
    struct Case {
        std::string name;
        bool leftover;
    };
    // The rows after the forged one end in ".part" too but lack the full form of an owned name;
    // they could be a person's own files.
    for (const Case& c : {
             Case{OwnedNameFor(".v.mp4", dead, 5, 0xabc), true},
             Case{OwnedNameFor(".v.mp4", parent, parentStart + 1, 0xabc), true}, // the pid now names another
             Case{OwnedNameFor(".v.mp4", parent, parentStart, 0xabc), false},    // its writer still runs
             Case{OwnedName(".v.mp4"), false},                                   // this run's own
             Case{forged, false},
             Case{".thesis.99999999.part", false},
             Case{".photos.2024.part", false},
             Case{".v.mp4." + std::to_string(dead) + ".part", false},
             Case{"v.mp4.zorvane-" + std::to_string(dead) + "-5-0000000000000abc.part", false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeftByStoppedRun(c.name), c.leftover);
    }
}

TEST(OwnedName, RemovesLeftoverFilesAndFoldersNeverLinksDevicesOrAPersonsFiles)
{
    const std::string folder = testing::TempFolder("owned_remove");
    const int dead = testing::DeadProcessId();
    // All four names count as left by a dead writer, so only the kind of entry decides which are
    // removed.
    const std::string file = OwnedNameFor(".v.mp4", dead, 5, 1), dir = OwnedNameFor("zorvane-make", dead, 5, 2),
                      link = OwnedNameFor(".link", dead, 5, 3), fifo = OwnedNameFor(".pipe", dead, 5, 4);
    std::ofstream(folder + "/" + file) << "half";
    fs::create_directories(folder + "/" + dir + "/inner");
    std::ofstream(folder + "/" + dir + "/inner/launch.json") << "{}";
    std::ofstream(folder + "/keep.txt") << "mine";
    // The link points at a file to keep, so the content check at the end would show a removal that
    // followed it.
    fs::create_symlink(folder + "/keep.txt", folder + "/" + link);
    ASSERT_EQ(::mkfifo((folder + "/" + fifo).c_str(), 0600), 0);
    std::ofstream(folder + "/.thesis.99999999.part") << "mine";
    RemoveStaleParts(folder);
    std::vector<std::string> kept{link, fifo, ".thesis.99999999.part", "keep.txt"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(testing::FolderNames(folder), kept);
    EXPECT_EQ(testing::FileText(folder + "/keep.txt"), "mine");
}

} // namespace
} // namespace zorvane::platform
