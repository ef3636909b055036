// One 720x1280 frame (a frame step of the engine and the render) of the photo with each
// in-app particle theme open, and with none: a theme's cost is its time over "none".
#include "app/ThemesSheet.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "platform/log/Log.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace zorvane::app {
namespace {

constexpr int kWarmFrames = 120; // four seconds: every theme's particles have filled the screen

void ThemeFrame(benchmark::State& state)
{
    platform::Log::SetSink(nullptr);
    std::string error;
    const std::unique_ptr<ThemesStage> stage = ThemesStage::Build(ZORVANE_ASSET_DIR, GradientPhoto(), error);
    if (!stage) throw std::runtime_error(error);
    const int theme = static_cast<int>(state.range(0));
    if (theme >= 0) stage->Theme(theme).SetActive(true);
    state.SetLabel(theme >= 0 ? std::string(ThemesStage::HostName(theme)) : "none");
    engine::Engine& engine = stage->Engine();
    for (int i = 0; i < kWarmFrames; ++i) engine.Step();
    engine::SceneRenderer renderer;
    platform::FrameBuffer frame(720, 1280);
    renderer.Render(engine, stage->Camera(), frame); // text and sprites cached
    for (auto _ : state) {
        engine.Step();
        renderer.Render(engine, stage->Camera(), frame);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(ThemeFrame)->DenseRange(-1, ThemesStage::kThemeCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zorvane::app
