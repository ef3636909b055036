#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Every allocation of this binary goes through these, so a benchmark can count the ones made
// inside its timed loop. Array and nothrow forms forward to these in libstdc++. Not inlined:
// GCC would otherwise pair `free` with the new-expression and warn of a mismatch.
namespace {
std::atomic<int64_t> g_allocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace zorvane {
namespace {

constexpr int kBins = 1024;
constexpr int kFrames = 240;

// Spectra with a broadband pulse every 20 frames over low noise, so beats and tempo changes occur.
std::vector<std::vector<float>> MakeSpectra()
{
    uint32_t state = 12345;
    std::vector<std::vector<float>> spectra(kFrames, std::vector<float>(kBins));
    for (int frame = 0; frame < kFrames; ++frame)
        for (float& bin : spectra[frame]) {
            state = state * 1664525u + 1013904223u;
            const float noise = static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
            bin = frame % 20 == 0 ? 0.2f + noise : 0.002f * noise;
        }
    return spectra;
}

// Fails the benchmark when the timed loop allocated, and reports allocations per frame.
void ReportAllocations(benchmark::State& state, int64_t allocations, bool mustBeZero)
{
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (mustBeZero && allocations != 0) state.SkipWithError("the per-frame step allocated");
}

// Steps 3 to 14 of a frame: band averages of a 1024-bin spectrum and the whole detection.
void BM_AudioProcessorStep(benchmark::State& state)
{
    const bool listening = state.range(0) != 0;
    const auto spectra = MakeSpectra();
    AudioProcessor detector;
    detector.StartWithoutSource(44100, kBins);
    float sink = 0.0f;
    int beats = 0;
    if (listening) {
        detector.onSpectrum.AddListener([&sink](std::span<const float> bands) { sink += bands[11]; });
        detector.onBeat.AddListener([&beats] { ++beats; });
    }
    for (int frame = 0; frame < kFrames; ++frame) { // warm: past the first-frame fall
        detector.computeAverages(spectra[frame]);
        (void)detector.ProcessAverages();
    }
    size_t frame = 0;
    const int64_t before = g_allocations.load();
    for (auto _ : state) {
        detector.computeAverages(spectra[frame]);
        benchmark::DoNotOptimize(detector.ProcessAverages());
        frame = frame + 1 == spectra.size() ? 0 : frame + 1;
    }
    // With listeners the engine's Event copies its listener list on every call.
    ReportAllocations(state, g_allocations.load() - before, !listening);
    benchmark::DoNotOptimize(sink);
    benchmark::DoNotOptimize(beats);
}
BENCHMARK(BM_AudioProcessorStep)->ArgName("listeners")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// The whole Update of a detector whose source plays a noise clip: spectrum read included.
void BM_AudioProcessorUpdate(benchmark::State& state)
{
    engine::Engine engine;
    engine::Scene& scene = engine.CreateScene("Bench");
    auto song = std::make_unique<engine::GameObject>("Song");
    engine::AudioSource& source = song->AddComponent<engine::AudioSource>();
    std::vector<float> samples(44100 * 60);
    uint32_t noise = 1;
    for (float& sample : samples) {
        noise = noise * 1664525u + 1013904223u;
        sample = static_cast<float>(noise >> 8) / static_cast<float>(1 << 23) - 1.0f;
    }
    source.clip = std::make_shared<engine::AudioClip>(44100, 1, std::move(samples));
    source.loop = true;
    AudioProcessor& detector = song->AddComponent<AudioProcessor>();
    scene.AddRoot(std::move(song));
    engine.Wake(scene);
    source.Play();
    engine.RunFrames(60);
    const int64_t before = g_allocations.load();
    for (auto _ : state) detector.Update(); // the same latest samples each time: the cost, not the music
    ReportAllocations(state, g_allocations.load() - before, false);
}
BENCHMARK(BM_AudioProcessorUpdate)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace zorvane
