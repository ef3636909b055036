// The cost of each effect option on the photo draw: a 1080x1920 photo at the loader's cap
// (608x1080) drawn over a whole 720x1280 frame, as the edit screen shows it, once with the
// option's effect and once without, alternately within one benchmark so both see the same
// machine. Counters: plain_ms (the draw without an effect) and ratio (effect / plain).
// The options are set up through EffectsController, so each effect carries the values the
// panel gives it.
#include "engine/core/Engine.hpp"
#include "engine/effects/ShaderEffects.hpp"
#include "platform/raster/KernelGroups.hpp"
#include "platform/raster/PixelConvert.hpp"
#include "platform/raster/Rasterizer.hpp"
#include "zorvane/effects/EffectsController.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace zorvane {
namespace {

constexpr int kWidth = 720, kHeight = 1280, kPhotoWidth = 608, kPhotoHeight = 1080;
constexpr float kTime = 2.25f;

// Smooth colour fields under fine grain, like a photo.
platform::PremulImage MakePhoto()
{
    platform::RgbaImage photo{kPhotoWidth, kPhotoHeight, std::vector<uint8_t>(size_t{kPhotoWidth} * kPhotoHeight * 4)};
    std::mt19937 random(3);
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x) {
            const float fx = static_cast<float>(x) / kPhotoWidth, fy = static_cast<float>(y) / kPhotoHeight;
            const float grain = static_cast<float>(random() % 24) - 12.0f,
                        wave = 40.0f * std::sin(fx * 9.0f + fy * 5.0f);
            uint8_t* p = &photo.pixels[(static_cast<size_t>(y) * kPhotoWidth + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(70.0f + 150.0f * fx + wave + grain, 0.0f, 255.0f));
            p[1] = static_cast<uint8_t>(std::clamp(90.0f + 90.0f * fy - wave * 0.5f + grain, 0.0f, 255.0f));
            p[2] = static_cast<uint8_t>(std::clamp(180.0f - 120.0f * fx + grain, 0.0f, 255.0f));
            p[3] = 255;
        }
    return platform::Premultiply(photo);
}

struct BenchOption {
    const char* name;
    void (EffectsController::*choose)();
    platform::PixelKernel::SpanFn identityWarp = nullptr, identityShade = nullptr; // for the floors
};

// Kernels that change next to nothing: the cost of the renderer's kernel path itself, the
// floor under every shade (colours unpacked and packed again) and under every warp that
// moves v along a row (a hair per pixel here, so each pixel is sampled bilinearly).
ZORVANE_LANE_CLONES void LeaveColour(platform::KernelSpan& s, const platform::KernelParams&)
{
    platform::ShadeGroups(s, [](platform::Group&) {});
}
ZORVANE_LANE_CLONES void NudgeCoordinates(platform::KernelSpan& s, const platform::KernelParams&)
{
    platform::WarpGroups(s, [](platform::Group& g) { g.v += g.x * 1e-7f; });
}

// One option per kind (the gray-scale options share one kernel), then the floors.
constexpr BenchOption kOptions[] = {
    {"BlackAndWhite", &EffectsController::StartBlackAndWhite},
    {"4DGradient", &EffectsController::Start4DGradient},
    {"Compression", &EffectsController::StartCompressionFx},
    {"Distortion", &EffectsController::StartFxDistortion},
    {"Frozen", &EffectsController::StartFrozen},
    {"Gold", &EffectsController::StartGoldFx},
    {"Grass", &EffectsController::StartGrassFx},
    {"Heat", &EffectsController::StartHeatFx},
    {"Lightning", &EffectsController::StartLightningBolt},
    {"Liquid", &EffectsController::StartLiquid},
    {"Noise", &EffectsController::StartNoiseAnimated},
    {"Offset", &EffectsController::StartFxOffset},
    {"PlasmaRainbow", &EffectsController::StartPlasmaRainbow},
    {"ShinyReflect", &EffectsController::StartShinyReflect},
    {"IdentityShade", nullptr, nullptr, &LeaveColour},
    {"NudgeWarp", nullptr, &NudgeCoordinates, nullptr},
};

// The option's effect as the renderer would ask it for its kernel.
platform::PixelKernel KernelOf(const BenchOption& option)
{
    if (!option.choose) return {option.identityWarp, option.identityShade, false, {}};
    engine::Engine engine;
    engine::GameObject photo("Photo");
    auto& controller = photo.AddComponent<EffectsController>();
    (controller.*option.choose)();
    platform::PixelKernel kernel;
    const engine::ShaderEffect* effect = engine::FindEffect(photo, controller.enabledEffectName.value_or(""));
    if (!effect || !effect->MakeKernel(kTime, kernel)) kernel = {};
    return kernel;
}

template <class Draw>
double Seconds(Draw&& draw)
{
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// range(0): the option; range(1): 1 draws on the shared pool's threads, 0 on this thread alone.
void BM_EffectDraw(benchmark::State& state)
{
    static const platform::PremulImage photo = MakePhoto();
    const BenchOption& option = kOptions[state.range(0)];
    const bool threaded = state.range(1) == 1;
    state.SetLabel(std::string(option.name) + (threaded ? " threaded" : " serial"));
    platform::DrawCommand plain;
    plain.source = {photo.pixels.data(), photo.width, photo.height};
    plain.sourceWidth = photo.width;
    plain.sourceHeight = photo.height;
    plain.transform =
        platform::Affine::Scaling(static_cast<float>(kWidth) / kPhotoWidth, static_cast<float>(kHeight) / kPhotoHeight);
    platform::DrawCommand effect = plain;
    effect.kernel = KernelOf(option);
    platform::Rasterizer rasterizer;
    platform::FrameBuffer frame(kWidth, kHeight);
    const auto draw = [&](const platform::DrawCommand& command) {
        if (threaded) rasterizer.Draw(frame, {&command, 1});
        else platform::DrawSerial(frame, {&command, 1});
        benchmark::DoNotOptimize(frame.Pixels().data());
    };
    draw(plain), draw(effect); // warm up
    double plainSeconds = 0.0, effectSeconds = 0.0;
    for (auto _ : state) {
        plainSeconds += Seconds([&] { draw(plain); });
        const double seconds = Seconds([&] { draw(effect); });
        effectSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainSeconds / n * 1e3;
    state.counters["ratio"] = effectSeconds / plainSeconds;
}
BENCHMARK(BM_EffectDraw)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kOptions)) - 1, 1), {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvane
