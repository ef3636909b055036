#include "platform/audio/BeatTracker.hpp"
#include "support/AudioFixtures.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace zorvane {
namespace {

constexpr double kSongSeconds = 180.0;

const platform::PcmAudio& ThreeMinuteLoop()
{
    static const platform::PcmAudio audio = [] {
        testing::DrumLoop loop;
        loop.tempo = {{0.0, 128.0}};
        loop.seconds = kSongSeconds;
        return testing::DrumLoopAudio(loop);
    }();
    return audio;
}

// The tracker alone, on decoded samples: a 3-minute stereo song at 44.1 kHz, mixed to mono and
// fed hop by hop, on the calling thread.
void BM_TrackThreeMinuteSong(benchmark::State& state)
{
    const platform::PcmAudio& audio = ThreeMinuteLoop();
    const auto tracker = platform::MakeBeatTracker();
    size_t beats = 0;
    for (auto _ : state) {
        const platform::BeatAnalysis analysis = platform::TrackPcm(audio, *tracker);
        beats = analysis.beats.size();
        benchmark::DoNotOptimize(beats);
    }
    state.counters["beats"] = static_cast<double>(beats);
}
BENCHMARK(BM_TrackThreeMinuteSong)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the slideshow pays before a recording: the same song as an MP3, decoded and tracked.
void BM_TrackThreeMinuteMp3(benchmark::State& state)
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("zorvane-bench-beats-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    std::string error;
    const auto path =
        testing::WriteAudioFixture(folder, "loop", ThreeMinuteLoop(), platform::AudioFileFormat::Mp3, error);
    if (!path) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto tracker = platform::MakeBeatTracker();
    for (auto _ : state) {
        const auto analysis = platform::TrackSongFile(*path, *tracker, error);
        if (!analysis) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(analysis);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TrackThreeMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zorvane
