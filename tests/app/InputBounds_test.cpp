/*
 * Gives the commands input that is too long, of the wrong kind or simply plentiful, and expects
 * exit code 2 with a message naming the culprit. The fixture writes a short song and a tiny photo
 * into a temporary folder, and the tests put JSON files, a FIFO or a broken picture beside them.
 * The text and photo tests run the whole program, while the bands file test calls RunBeats in this
 * process and captures its stderr.
 */
#include "app/BeatsCommand.hpp"

#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/RunCommand.hpp"
#include "support/Sanitizer.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

namespace zorvane::app {
namespace {

using nlohmann::json;
using testing::RunZorvane;

class InputBounds : public ::testing::Test {
protected:
    InputBounds() : dir(testing::TempFolder("input_bounds"))
    {
        // A failed write leaves song empty instead of stopping here, since gtest's fatal
        // assertions cannot be used in a constructor; the tests that need the song assert on it
        // first.
        std::string error;
        song = testing::WriteAudioFixture(dir, "song", testing::SilenceAudio(44100, 2, 1.0),
                                          platform::AudioFileFormat::Wav, error)
                   .value_or("");
        photo = dir + "/photo.png";
        testing::WritePng(photo, 8, 8, [](int, int) { return testing::Rgba{200, 10, 10, 255}; });
    }
    std::string WriteJson(const std::string& name, const json& document) const
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a command is given its path.
        std::ofstream(dir + "/" + name) << document.dump();
        return dir + "/" + name;
    }

    std::string dir, song, photo;
};

// Shaping a 100 KB name took over a minute; the texts the module draws are bounded where they enter.
TEST_F(InputBounds, DrawnTextsOverTheLimitAreRefusedWhereTheyEnter)
{
    ASSERT_FALSE(song.empty());
    // 500 characters is the longest text accepted and 501 the shortest refused, so the two strings
    // sit on either side of the limit.
    const std::string fits(500, 'n');
    const std::string tooLong = fits + "n";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string launch = WriteJson("long.json", {{"themeType", "inApp"}, {"profileName", tooLong}});
    // Only the part between the question marks is measured: the whole value has 6 + 501 + 6 = 513
    // characters, and the message expected below says 501.
    const std::string songName = WriteJson(
        "song.json", {{"themeType", "inApp"}, {"profileName", "A"}, {"audioPath", "s.mp3?" + tooLong + "?t.png"}});
    // A name of exactly 500 has to pass here, or the typed text case would stop at profileName and
    // never report the session entry.
    const std::string okLaunch = WriteJson("ok.json", {{"themeType", "inApp"}, {"profileName", fits}});
    const std::string typed = WriteJson("typed.json", json::array({{{"at", 0.1}, {"type", "A/B"}, {"text", tooLong}}}));
    for (const Case& c : {
             Case{"profile name",
                  {"make", song, photo, "--profile-name", tooLong, "-o", dir + "/v.mp4"},
                  "--profile-name is 501 characters long, over the limit of 500"},
             Case{"caption",
                  {"make", song, photo, "--caption", tooLong, "-o", dir + "/v.mp4"},
                  "--caption is 501 characters long, over the limit of 500"},
             Case{"launch profileName",
                  {"run", "--launch", launch, "--seconds", "0"},
                  "key \"profileName\" is 501 characters long, over the limit of 500"},
             Case{"launch song name",
                  {"run", "--launch", songName, "--seconds", "0"},
                  "key \"audioPath\" names a song that is 501 characters long, over the limit of 500"},
             Case{"session typed text",
                  {"run", "--launch", okLaunch, "--session", typed, "--seconds", "0"},
                  "entry 0 \"text\" is 501 characters long, over the limit of 500"},
         }) {
        SCOPED_TRACE(c.name);
        const testing::CommandResult result = RunZorvane(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// A FIFO used to be read for ever; like the other inputs it must be a regular file.
TEST_F(InputBounds, BeatsRefusesABandsFileThatIsNotARegularFile)
{
    const std::string fifo = dir + "/bands.fifo";
    // With no writer, opening a FIFO for reading blocks, so a command that did not check the file
    // type first would hang this test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    BeatsOptions options;
    options.bandsCsvPath = fifo;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunBeats(options), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("bands file " + fifo + ": not a regular file"),
              std::string::npos);
}

// Checking each photo on a thread of its own ran out of threads and memory with a few hundred;
// they are checked a few at a time, so a phone-sized address space is enough for any count.
TEST_F(InputBounds, MakeChecksAnyNumberOfPhotosInBoundedMemory)
{
    if (::testing::kUnderSanitizer) GTEST_SKIP() << "an address-space cap does not fit a sanitizer";
    ASSERT_FALSE(song.empty());
    std::vector<std::string> arguments{"make", song};
    for (int i = 0; i < 600; ++i) arguments.push_back(photo);
    // The one broken picture follows 600 good ones; seeing it named shows that the run ended in a
    // verdict on a photo, not in exhausted memory.
    const std::string bad = dir + "/bad.png";
    std::ofstream(bad) << "not a picture";
    arguments.insert(arguments.end(), {bad, "-o", dir + "/many.mp4"});
    // 2ull << 30 is 2,147,483,648 bytes, or 2 GiB; the ull matters because the same shift would
    // overflow an int.
    const testing::CommandResult result =
        testing::WaitForZorvane(testing::SpawnZorvane(arguments, {}, dir, 2ull << 30), dir);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("photo " + bad + ": "), std::string::npos) << result.err;
}

} // namespace
} // namespace zorvane::app
