/*
 * Calls RunBeats in process with different BeatsOptions and judges it by its return value and by
 * what it writes to standard output, standard error and the plot file. The tests that need input
 * first write a CSV or WAV file into a temporary folder, then wrap the call in gtest's stream
 * capture and search the captured text, split by Lines where single rows matter. A successful run
 * returns 0 and a refused one returns 2. The last test runs no command: it checks BeatSummary
 * directly, with beat times whose median interval is easy to work out.
 */
#include "app/BeatsCommand.hpp"

#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace zorvane::app {
namespace {

// A final newline adds no empty entry, so the sizes checked below are counts of printed lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(BeatsCommand, BandsCsvPrintsEachFramesDecision)
{
    // 0.5 in every band once every 30 frames, 0.001 otherwise: beats from the third pulse.
    const std::string path = testing::TempFolder("bands") + "/pulse.csv";
    {
        // The inner block ends the stream's life, so all rows are flushed to disk before RunBeats
        // opens the file.
        std::ofstream out(path);
        for (int f = 0; f < 100; ++f) {
            const char* v = f % 30 == 0 ? "0.5" : "0.001";
            for (int b = 0; b < 12; ++b) out << v << (b < 11 ? "," : "\n");
        }
    }
    BeatsOptions options;
    options.bandsCsvPath = path;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunBeats(options), 0);
    const auto lines = Lines(::testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 100u);
    // The search starts at index 2 to pass the comma after the one-digit frame number, which makes
    // the slice the first two fields of row 0.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(',', 2)), "0,-1153.8062") << lines[0];
    // The nested rfind finds the second comma from the end, so the slice is the last two fields.
    // Pulses come at frames 0, 30, 60 and 90, and row 60 is the third of them.
    EXPECT_EQ(lines[60].substr(lines[60].rfind(',', lines[60].rfind(',') - 1)), ",1,60") << lines[60];
    // The character just before the last comma ends the flag field. It must not be 1 at the second
    // pulse (30), on either side of the beat (59 and 61) or in the quiet frame 89.
    for (int f : {30, 59, 61, 89}) EXPECT_NE(lines[f].substr(lines[f].rfind(',') - 1, 1), "1") << lines[f];
}

TEST(BeatsCommand, BadInputIsAClearErrorAndANonZeroExit)
{
    const std::string dir = testing::TempFolder("badbands");
    std::ofstream(dir + "/short.csv") << "1,2,3\n";
    // Eleven good numbers and a nan get the same message as a line with too few: a value that is
    // not finite does not count as a number.
    std::ofstream(dir + "/nan.csv") << "1,2,3,4,5,6,7,8,9,10,11,nan\n";
    // Twelve numbers padded with spaces to exactly the limit pass; one byte more does not.
    const std::string twelve = "1,1,1,1,1,1,1,1,1,1,1,1";
    std::ofstream(dir + "/long.csv") << twelve << std::string(4096 - twelve.size(), ' ') << "\n"
                                     << twelve << std::string(4097 - twelve.size(), ' ') << "\n";
    struct Case {
        BeatsOptions options;
        std::string message;
    };
    BeatsOptions shortLine;
    shortLine.bandsCsvPath = dir + "/short.csv";
    BeatsOptions missingSong;
    missingSong.songPath = dir + "/absent.mp3";
    BeatsOptions notFinite;
    notFinite.bandsCsvPath = dir + "/nan.csv";
    BeatsOptions longLine;
    longLine.bandsCsvPath = dir + "/long.csv";
    BeatsOptions nothing;
    for (const Case& c : {Case{shortLine, "line 1 needs 12 numbers"}, Case{notFinite, "line 1 needs 12 numbers"},
                          Case{longLine, "line 2 is longer than 4096 bytes"}, Case{missingSong, "absent.mp3"},
                          Case{nothing, "needs a SONG or --bands-csv FILE"}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunBeats(c.options), 2);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.message), std::string::npos) << c.message;
    }
}

TEST(BeatsCommand, ASongPrintsBeatTimesOnItsClicks)
{
    const std::string dir = testing::TempFolder("beatsong");
    std::string error;
    auto song = testing::WriteAudioFixture(dir, "clicks", testing::ClickAudio(44100, 2, 12.0, 0.5, 0.25),
                                           platform::AudioFileFormat::Wav, error);
    // Stops the test on a failed write, because *song below needs a value.
    ASSERT_TRUE(song) << error;
    BeatsOptions options;
    options.songPath = *song;
    options.plotPath = dir + "/plot.png";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunBeats(options), 0);
    const auto lines = Lines(::testing::internal::GetCapturedStdout());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.back().substr(0, 2), "# ");
    EXPECT_NE(lines.back().find("tempo 120.0 BPM (median interval 0.500 s)"), std::string::npos) << lines.back();
    // The last line is the summary, and std::stod would throw on its leading "# ", so the loop
    // leaves it out.
    for (const auto& line : std::vector<std::string>(lines.begin(), lines.end() - 1)) {
        const double t = std::stod(line);
        // Each beat falls in the frame that holds a click (clicks every 0.5 s from 0.25 s).
        const double sinceClick = std::fmod(t - 0.25 + 0.5, 0.5);
        EXPECT_TRUE(sinceClick < 0.04 || sinceClick > 0.46) << line;
    }
    EXPECT_TRUE(std::ifstream(options.plotPath).good());
}

TEST(BeatsCommand, TrackerPrintsTheWholeSongsBeatsOrItsDoubt)
{
    const std::string dir = testing::TempFolder("beatstracker");
    std::string error;
    testing::DrumLoop loop;
    loop.seconds = 12.0;
    auto song =
        testing::WriteAudioFixture(dir, "loop", testing::DrumLoopAudio(loop), platform::AudioFileFormat::Wav, error);
    auto babble = testing::WriteAudioFixture(dir, "babble", testing::BabbleAudio(44100, 12.0),
                                             platform::AudioFileFormat::Wav, error);
    ASSERT_TRUE(song && babble) << error;
    BeatsOptions options;
    options.songPath = *song;
    options.tracker = true;
    options.plotPath = dir + "/plot.png";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunBeats(options), 0);
    auto lines = Lines(::testing::internal::GetCapturedStdout());
    ASSERT_GE(lines.size(), 20u);
    EXPECT_NE(lines.back().find("beats, tempo 120."), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("(whole-song tracker)"), std::string::npos) << lines.back();
    EXPECT_EQ(lines.back().find("not confident"), std::string::npos) << lines.back();
    // Every quarter note of the loop, on its hit.
    EXPECT_EQ(lines.size() - 1, testing::DrumLoopBeats(loop).size());
    // std::remainder measures to the nearest multiple of 0.5, so early and late beats are treated
    // alike: 1.49 gives -0.01 and passes the 15 ms tolerance.
    for (const auto& line : std::vector<std::string>(lines.begin(), lines.end() - 1))
        EXPECT_LT(std::abs(std::remainder(std::stod(line), 0.5)), 0.015) << line;
    EXPECT_TRUE(std::ifstream(options.plotPath).good());

    // The same options go on with the tracker still set; only the song changes and no plot is
    // asked for. Doubt is reported in the summary, not as a failure, so the return value stays 0.
    options.songPath = *babble;
    options.plotPath.clear();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunBeats(options), 0);
    lines = Lines(::testing::internal::GetCapturedStdout());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("; not confident: "), std::string::npos) << lines.back();

    // The song path is still set, so this asks for the tracker and a bands file at once. No such
    // file is written: the expected message is about the combination, not about a missing file.
    options.bandsCsvPath = dir + "/bands.csv";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunBeats(options), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("--tracker tracks a SONG"), std::string::npos);
}

TEST(BeatsCommand, SummaryCountsBeatsAndTakesTheTempoFromTheMedianInterval)
{
    struct Case {
        std::vector<double> beats;
        std::string summary;
    };
    // The expected tempo is 60 divided by the median interval. The last case has intervals 0.4,
    // 0.5, 0.6 and 0.7, so the median is 0.55 and the tempo 60 / 0.55 = 109.1.
    for (const Case& c : {
             Case{{}, "0 beats, tempo unknown (fewer than two beats)"},
             Case{{1.0}, "1 beat, tempo unknown (fewer than two beats)"},
             // One missed beat (a 1 s gap) does not move the median.
             Case{{0.0, 0.5, 1.0, 2.0, 2.5, 3.0}, "6 beats, tempo 120.0 BPM (median interval 0.500 s)"},
             // An even count of intervals takes the mean of the middle two.
             Case{{0.0, 0.4, 0.9, 1.5, 2.2}, "5 beats, tempo 109.1 BPM (median interval 0.550 s)"},
         })
        EXPECT_EQ(BeatSummary(c.beats), c.summary);
}

} // namespace
} // namespace zorvane::app
