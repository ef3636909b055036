/*
 * Runs ReadJsonFile on real files in temp folders, checking both the parsed value and the wording
 * of its errors. Each failure must return an empty result and put a message starting with the path
 * into the caller's string.
 */
#include "platform/json/JsonFile.hpp"

#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace zorvane::platform {
namespace {

TEST(JsonFile, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    const std::string dir = testing::TempFolder("json_file");
    const std::string fifo = dir + "/pipe.json";
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, error;
    };
    for (const Case& c :
         {Case{fifo, fifo + ": not a regular file"}, Case{dir, dir + ": not a regular file"},
          Case{dir + "/absent.json", dir + "/absent.json: cannot be opened: No such file or directory"}}) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(ReadJsonFile(c.path, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(JsonFile, NamesTheLineAndColumnOfASyntaxError)
{
    const std::string path = testing::TempFolder("json_file") + "/bad.json";
    std::ofstream(path) << "{\n  \"a\": 1,\n  \"b\": tru\n}\n";
    std::string error;
    EXPECT_FALSE(ReadJsonFile(path, error));
    EXPECT_EQ(error.rfind(path + ":3:11: syntax error", 0), 0u) << error;
}

TEST(JsonFile, RefusesFilesOverTheLimitAndReadsTheRest)
{
    const std::string path = testing::TempFolder("json_file") + "/big.json";
    // 1 + 100 + 2 = 103 bytes: over the limit of 64 passed first, within the default one used
    // afterwards.
    std::ofstream(path) << "[" << std::string(100, ' ') << "1]";
    std::string error;
    EXPECT_FALSE(ReadJsonFile(path, error, 64));
    EXPECT_EQ(error, path + ": larger than 64 bytes");
    const auto read = ReadJsonFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, nlohmann::json::array({1}));
}

} // namespace
} // namespace zorvane::platform
