/*
 * Measures the beat tracker on generated songs whose true beats are known, and on sounds without a
 * beat, which it must report as doubtful. Each SongCase carries a way to make the audio, the true
 * beats and the limits to reach; one parameterised test runs them all. Beats are scored with
 * FMeasure, which pairs found beats with true ones. The file tests then compare tracking a decoded
 * file with tracking its samples, and check that unusable files give an error.
 */
#include "platform/audio/BeatTracker.hpp"
#include "support/AudioFixtures.hpp"
#include "support/CaseName.hpp"
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

namespace zorvane::platform {
namespace {

using testing::DrumLoop;

// The usual evaluation of beat trackers: a beat within 70 ms of a true one is a hit, each true
// beat taken once; beats before 5 s are left out of both lists, while a tracker settles.
constexpr double kHitWindow = 0.07;
constexpr double kSettleSeconds = 5.0;

// Gives 1 when the found and true beats pair up fully and 0 when none do. Extra beats lower the
// precision, missed ones the recall: a tracker at double tempo with 100 beats for 50 true ones has
// precision 0.5 and recall 1, so it scores 0.67. The lists are taken by value because the early
// beats are erased from them, and truth must be sorted for the binary search.
double FMeasure(std::vector<double> found, std::vector<double> truth)
{
    const auto early = [](double at) { return at < kSettleSeconds; };
    std::erase_if(found, early);
    std::erase_if(truth, early);
    // Also keeps the divisions below from dividing by zero.
    if (found.empty() || truth.empty()) return 0.0;
    std::vector<bool> taken(truth.size(), false);
    size_t hits = 0;
    for (const double beat : found) {
        // Starts at the first true beat no earlier than 70 ms before the found one. For a beat at
        // 10.00 s the loop looks from 9.93 to 10.07 and takes the earliest beat there that is
        // still free.
        auto nearest = std::lower_bound(truth.begin(), truth.end(), beat - kHitWindow);
        for (; nearest != truth.end() && *nearest <= beat + kHitWindow; ++nearest)
            if (!taken[nearest - truth.begin()]) {
                // A second found beat near the same true one gets no hit from it and so counts
                // against the precision.
                taken[nearest - truth.begin()] = true;
                ++hits;
                break;
            }
    }
    const double precision = static_cast<double>(hits) / static_cast<double>(found.size());
    const double recall = static_cast<double>(hits) / static_cast<double>(truth.size());
    // With no hits both precision and recall are 0, and the formula would divide 0 by 0.
    return hits ? 2.0 * precision * recall / (precision + recall) : 0.0;
}

// The audio is held as a function, so listing the cases makes no samples; each song is made when
// its test runs.
struct SongCase {
    std::string name;
    std::function<PcmAudio()> make;
    std::vector<double> truth; // empty: a song without a beat
    double bpm = 0.0;          // the tempo to find; 0: not checked
    double leastF = 0.95;
    friend std::ostream& operator<<(std::ostream& out, const SongCase& c) { return out << c.name; }
};

// The lambda keeps its own copy of the loop, since it is called long after this function has
// returned. The true beats come from the same loop, so they match the audio.
SongCase Loop(const std::string& name, DrumLoop loop, double bpm, double leastF = 0.95)
{
    return {name, [loop] { return testing::DrumLoopAudio(loop); }, testing::DrumLoopBeats(loop), bpm, leastF};
}

DrumLoop Steady(double bpm)
{
    DrumLoop loop;
    loop.tempo = {{0.0, bpm}};
    // Leaves 25 s to score after the settling time, which is about 50 beats at 120 BPM.
    loop.seconds = 30.0;
    return loop;
}

std::vector<SongCase> Songs()
{
    DrumLoop change = Steady(120.0);
    // Each tempo entry is a start in seconds and a BPM: 120 from the start, 140 from 15 s on.
    change.tempo.push_back({15.0, 140.0});
    DrumLoop swing = Steady(120.0);
    swing.swing = 1.0 / 6.0;
    DrumLoop intro = Steady(128.0);
    intro.introSeconds = 8.0;
    return {
        Loop("loop at 90 BPM", Steady(90.0), 90.0),
        Loop("loop at 120 BPM", Steady(120.0), 120.0),
        Loop("loop at 128 BPM", Steady(128.0), 128.0),
        Loop("loop at 140 BPM", Steady(140.0), 140.0),
        Loop("loop at 174 BPM", Steady(174.0), 174.0),
        // The tracker needs a few beats to follow the change; the tempo is either one.
        Loop("loop from 120 to 140 BPM", change, 0.0, 0.9),
        Loop("swung loop at 120 BPM", swing, 120.0),
        Loop("loop at 128 BPM after 8 s of silence", intro, 128.0),
        {"speech-like babble", [] { return testing::BabbleAudio(44100, 30.0); }, {}},
        {"white noise", [] { return testing::NoiseAudio(44100, 30.0); }, {}},
        {"silence", [] { return testing::SilenceAudio(44100, 2, 30.0); }, {}},
    };
}

class BeatTrackerSongs : public ::testing::TestWithParam<SongCase> {};

TEST_P(BeatTrackerSongs, FindsTheGridOrDoubtsASongWithoutOne)
{
    const SongCase& song = GetParam();
    const std::unique_ptr<BeatTracker> tracker = MakeBeatTracker();
    const BeatAnalysis analysis = TrackPcm(song.make(), *tracker);
    ASSERT_EQ(analysis.beats.size(), analysis.strengths.size());
    EXPECT_TRUE(std::is_sorted(analysis.beats.begin(), analysis.beats.end()));
    // Beats may still be reported for such a song; what counts is that the analysis is not
    // confident and says why.
    if (song.truth.empty()) {
        EXPECT_FALSE(analysis.confident) << analysis.beats.size() << " beats at " << analysis.tempoBpm << " BPM";
        EXPECT_FALSE(analysis.doubt.empty());
        return;
    }
    EXPECT_TRUE(analysis.confident) << analysis.doubt;
    EXPECT_GE(FMeasure(analysis.beats, song.truth), song.leastF);
    if (song.bpm > 0.0) {
        // One percent, 1.2 BPM at 120, so an answer at half or double the tempo fails.
        EXPECT_NEAR(analysis.tempoBpm, song.bpm, song.bpm * 0.01);
    }
    // FMeasure ignores beats before 5 s, so beats placed early in the 8 s of silence would not
    // lower the score; this check catches them.
    EXPECT_GE(analysis.beats.front(), song.truth.front() - kHitWindow) << "a beat in the silence before the loop";
}

INSTANTIATE_TEST_SUITE_P(Songs, BeatTrackerSongs, ::testing::ValuesIn(Songs()), testing::PrintedName{});

TEST(BeatTrackerFile, TracksADecodedSongAsItsSamples)
{
    const std::string folder = testing::TempFolder("tracker_file");
    std::string error;
    // WAV samples at a steady tempo let the two analyses be compared beat by beat.
    const PcmAudio audio = testing::DrumLoopAudio(Steady(140.0));
    const auto path = testing::WriteAudioFixture(folder, "loop", audio, AudioFileFormat::Wav, error);
    ASSERT_TRUE(path) << error;
    const std::unique_ptr<BeatTracker> tracker = MakeBeatTracker();
    const std::optional<BeatAnalysis> fromFile = TrackSongFile(*path, *tracker, error);
    ASSERT_TRUE(fromFile) << error;
    // The tracker begins again after Finish: the second song is tracked as if it were the first.
    const BeatAnalysis fromSamples = TrackPcm(audio, *tracker);
    EXPECT_EQ(fromFile->beats.size(), fromSamples.beats.size());
    // A differing count above does not end the test, so the loop stops at the shorter list.
    for (size_t i = 0; i < std::min(fromFile->beats.size(), fromSamples.beats.size()); ++i)
        EXPECT_NEAR(fromFile->beats[i], fromSamples.beats[i], 0.0005);
    EXPECT_NEAR(fromFile->tempoBpm, 140.0, 1.4);
}

TEST(BeatTrackerFile, RefusesAFileThatIsNotASong)
{
    const std::string folder = testing::TempFolder("tracker_garbage");
    const std::string garbage = folder + "/song.mp3";
    // The name ends in .mp3 but the content is no audio, so the refusal has to come from decoding.
    ASSERT_TRUE(testing::WriteGarbage(garbage, 4096));
    const std::unique_ptr<BeatTracker> tracker = MakeBeatTracker();
    std::string error;
    EXPECT_FALSE(TrackSongFile(garbage, *tracker, error));
    EXPECT_NE(error.find("Audio decode: "), std::string::npos) << error;
    // Otherwise the message of the first refusal would satisfy the check for the second.
    error.clear();
    EXPECT_FALSE(TrackSongFile(folder + "/missing.mp3", *tracker, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace zorvane::platform
