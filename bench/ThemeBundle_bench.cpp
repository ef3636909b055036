// Opening the sample theme bundle: unpacking and checking a downloaded archive (every entry
// checked, bundle.json and the prefab parsed, every picture decoded), and opening it again from
// the device cache (manifest read, pictures decoded, the theme object built).
#include "engine/core/Engine.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "platform/net/ThemeBundle.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

// The path is fixed when the program is built, so the sample archive must already be in the build
// tree before either benchmark runs.
const std::string kSample = std::string(ZORVANE_BINARY_DIR) + "/bundles/AutumnLeaves.zip";

std::vector<std::uint8_t> SampleBytes(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(kSample, bytes, error, 1 << 24)) state.SkipWithError(error.c_str());
    return bytes;
}

// The process id keeps two bench processes running at once out of each other's folder. Each call
// empties that folder first, so a second call in the same process wipes what the first one left
// there.
std::string Scratch()
{
    const fs::path folder = fs::temp_directory_path() / ("zorvane-bundle-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

void BM_UnpackAndCheckDownloadedBundle(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = SampleBytes(state);
    const std::string scratch = Scratch();
    int n = 0;
    for (auto _ : state) {
        // The counter gives every iteration a fresh target (b0, b1, b2), so none unpacks over the
        // output of the last. The folders pile up until the loop ends, which keeps their deletion
        // out of the measured time.
        const std::string error = UnpackThemeBundle(bytes, scratch + "/b" + std::to_string(n++));
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    fs::remove_all(scratch);
}
BENCHMARK(BM_UnpackAndCheckDownloadedBundle)->Unit(benchmark::kMillisecond);

void BM_OpenCachedBundle(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = SampleBytes(state);
    const std::string folder = Scratch() + "/cached";
    // Unpacking happens once, ahead of the loop, so only opening the folder is timed.
    if (const std::string error = UnpackThemeBundle(bytes, folder); !error.empty()) state.SkipWithError(error.c_str());
    RegisterModuleTypes();
    engine::Engine engine;
    for (auto _ : state) {
        std::string error;
        const auto manifest = CheckBundleFolder(folder, error);
        // The manifest's paths are relative to the bundle folder, and its first object stands for
        // the bundle. A refused manifest gives a null theme, so one check below covers both
        // failures.
        auto theme = manifest ? engine::SceneReader::InstantiateFile(folder + "/" + manifest->objects.begin()->second,
                                                                     error, folder)
                              : nullptr;
        if (!theme) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(theme);
    }
    // The bundle sits in a subfolder of the scratch folder, so the parent is what has to go.
    fs::remove_all(fs::path(folder).parent_path());
}
BENCHMARK(BM_OpenCachedBundle)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvane::platform
