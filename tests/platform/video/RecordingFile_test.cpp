/*
 * Exercises RecordingFile against a real temp folder: Claim picks a free final name with a
 * temporary path, and Publish turns the written temporary file into the final one without
 * replacing anything. The tests seed the folder with files first and claim at one fixed time, so
 * the expected names can be computed. They then compare names and, where it matters, folder
 * contents, file texts and log lines.
 */
#include "platform/video/RecordingFile.hpp"

#include "platform/file/OwnedName.hpp"
#include "platform/video/OutputPath.hpp"
#include "support/Fixtures.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

// A whole second, so adding 1, 2 or 3 milliseconds gives the next names in order.
const auto kWhen = std::chrono::system_clock::from_time_t(1700000000);

TEST(RecordingFile, TwoRecordingsInOneMillisecondGetTwoNamesAndNeitherReplacesAFile)
{
    const std::string folder = testing::TempFolder("recording_same_ms");
    const std::string first = RecordingFileName(".mp4", kWhen);
    const std::string second = RecordingFileName(".mp4", kWhen + std::chrono::milliseconds(1));
    const std::string third = RecordingFileName(".mp4", kWhen + std::chrono::milliseconds(2));
    std::ofstream(folder + "/" + first) << "made before";
    const testing::LogCapture log;
    std::string error;
    auto a = RecordingFile::Claim(folder, "", kWhen, error);
    auto b = RecordingFile::Claim(folder, "", kWhen, error);
    // Both claims are held at once: b must skip the second name although a has published nothing
    // yet.
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(fs::path(a->FinalPath()).filename(), second);
    EXPECT_EQ(fs::path(b->FinalPath()).filename(), third);
    EXPECT_NE(a->TemporaryPath(), b->TemporaryPath());
    // Both messages start from the name first asked for, so b's does not mention the second name
    // it also passed over.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Mp4Writer: " + first + " is taken; recording to " + second,
                                                   "Mp4Writer: " + first + " is taken; recording to " + third}));

    // Another process takes b's name while b records: b moves on, nothing is overwritten.
    std::ofstream(b->FinalPath()) << "someone else's";
    std::ofstream(a->TemporaryPath()) << "a";
    std::ofstream(b->TemporaryPath()) << "b";
    ASSERT_TRUE(a->Publish(error)) << error;
    ASSERT_TRUE(b->Publish(error)) << error;
    // b's third name is now occupied, so Publish moves on one more millisecond; FinalPath is read
    // again because Publish changed it.
    const std::string fourth = RecordingFileName(".mp4", kWhen + std::chrono::milliseconds(3));
    EXPECT_EQ(fs::path(b->FinalPath()).filename(), fourth);
    // The exact listing also shows that publishing leaves no temporary files behind.
    EXPECT_EQ(testing::FolderNames(folder), (std::vector<std::string>{first, second, third, fourth}));
    EXPECT_EQ(testing::FileText(folder + "/" + first), "made before");
    EXPECT_EQ(testing::FileText(folder + "/" + second), "a");
    EXPECT_EQ(testing::FileText(folder + "/" + third), "someone else's");
    EXPECT_EQ(testing::FileText(folder + "/" + fourth), "b");
}

TEST(RecordingFile, AGivenNameTakenGetsANumberedSuffix)
{
    const std::string folder = testing::TempFolder("recording_suffix");
    std::ofstream(folder + "/clip.mp4") << "x";
    std::string error;
    auto file = RecordingFile::Claim(folder, "clip.mp4", kWhen, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(fs::path(file->FinalPath()).filename(), "clip_1.mp4");
    EXPECT_TRUE(fs::path(file->TemporaryPath()).filename().string().starts_with(".clip_1.mp4.zorvane-"))
        << file->TemporaryPath();
}

TEST(RecordingFile, StalePartsOfStoppedRunsGoAtTheNextStartOthersStay)
{
    const std::string folder = testing::TempFolder("recording_stale");
    const std::string dead = OwnedNameFor(".ZR_2024_01_01_00_00_00_000.mp4", testing::DeadProcessId(), 1, 7);
    // The parent process is still running and its start ticks match, so this part has a live
    // owner.
    const std::string live = OwnedNameFor(".clip.mp4", ::getppid(), ProcessStartTicks(::getppid()), 7);
    // Holds a dead process id but not in the form OwnedNameFor gives, so it must survive.
    const std::string person = ".thesis." + std::to_string(testing::DeadProcessId()) + ".part";
    for (const std::string& name : {dead, live, person, std::string(".notes.part")})
        std::ofstream(folder + "/" + name) << "x";
    const testing::LogCapture log;
    std::string error;
    const auto file = RecordingFile::Claim(folder, "new.mp4", kWhen, error);
    ASSERT_TRUE(file) << error;
    const std::string ours = fs::path(file->TemporaryPath()).filename().string();
    // The new claim's own temporary file is expected too: Claim creates it before anything is
    // recorded.
    std::vector<std::string> kept{live, ours, person, ".notes.part"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(testing::FolderNames(folder), kept);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(dead), std::string::npos) << log.lines[0];
}

} // namespace
} // namespace zorvane::platform
