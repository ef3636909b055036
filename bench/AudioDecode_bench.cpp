/*
 * Times decoding of one synthetic 30-second stereo MP3, once by path and once from bytes already
 * in memory. Both benchmarks share the file behind SongPath, which is synthesised and encoded on
 * first use. They hand the frame count of their last decode to Report for the rates.
 */
#include "platform/audio/AudioDecoder.hpp"
#include "platform/audio/AudioEncoder.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace zorvane::platform {
namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 30;

// Chords and a kick every half second: busier for the encoder than a plain tone.
PcmAudio SongLikeAudio()
{
    // Samples are interleaved left, right: 44100 * 30 * 2 = 2,646,000 floats.
    PcmAudio audio{kRate, 2, std::vector<float>(static_cast<size_t>(kRate) * kSeconds * 2), {}};
    const double chord[] = {220.0, 277.18, 329.63, 440.0};
    for (int64_t i = 0; i < audio.FrameCount(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double left = 0.0;
        double right = 0.0;
        for (int n = 0; n < 4; ++n) {
            // The chord steps up by a quarter of its base pitch every four seconds: at t = 9 the
            // factor is 1.5, so 220 Hz becomes 330 Hz. Even notes go left and odd ones right, so
            // the channels differ.
            const double s = std::sin(2.0 * std::numbers::pi * chord[n] * (1.0 + 0.25 * std::floor(t / 4.0)) * t);
            (n % 2 ? right : left) += 0.15 * s;
        }
        const double beat = std::fmod(t, 0.5);
        const double kick =
            beat < 0.08 ? 0.6 * std::exp(-beat * 40.0) * std::sin(2.0 * std::numbers::pi * 60.0 * beat) : 0.0;
        // Two notes of 0.15 plus a kick below 0.6 stay under 0.9, so the sum needs no clamping.
        audio.samples[i * 2] = static_cast<float>(left + kick);
        audio.samples[i * 2 + 1] = static_cast<float>(right + kick);
    }
    return audio;
}

// Written once per run and left in place, so `ffmpeg -i` can be timed on the same file.
const std::string& SongPath()
{
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "zorvane_bench";
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "song30s.mp3").string();
        std::string error;
        // An empty path marks a failed encode. The static keeps that result too, so later calls
        // don't try again.
        if (!EncodeAudioFile(file, SongLikeAudio(), AudioFileFormat::Mp3, error)) return std::string();
        return file;
    }();
    return path;
}

void Report(benchmark::State& state, int64_t frames)
{
    state.SetItemsProcessed(state.iterations() * frames);
    // kIsRate divides by the measured time: 100 iterations in 2 s give 100 * 30 / 2 = 1500 times
    // real time.
    state.counters["xRealtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
    state.SetLabel(SongPath());
}

void BM_DecodeMp3File(benchmark::State& state)
{
    // This first call also creates the file, which keeps synthesis and encoding out of the timed
    // loop.
    if (SongPath().empty()) return state.SkipWithError("no MP3 encoder in this FFmpeg build");
    int64_t frames = 0;
    for (auto _ : state) {
        const AudioDecodeResult result = DecodeAudioFile(SongPath());
        if (!result.audio) return state.SkipWithError(result.error.c_str());
        frames = result.audio->FrameCount();
        benchmark::DoNotOptimize(result.audio->samples.data());
    }
    Report(state, frames);
}
BENCHMARK(BM_DecodeMp3File)->Unit(benchmark::kMillisecond);

void BM_DecodeMp3Memory(benchmark::State& state)
{
    if (SongPath().empty()) return state.SkipWithError("no MP3 encoder in this FFmpeg build");
    std::ifstream in(SongPath(), std::ios::binary);
    // Read before the loop, so the timing holds no file access.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int64_t frames = 0;
    for (auto _ : state) {
        const AudioDecodeResult result = DecodeAudioMemory(bytes);
        if (!result.audio) return state.SkipWithError(result.error.c_str());
        frames = result.audio->FrameCount();
        benchmark::DoNotOptimize(result.audio->samples.data());
    }
    Report(state, frames);
}
BENCHMARK(BM_DecodeMp3Memory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvane::platform
