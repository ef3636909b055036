// One 720x1280 frame as bench/export.sh records it: a 1080x810 photo with the Gold effect, the
// full-screen overlay frame at 40 %, and the Lovely Rain theme (hearts, drops, the moving
// cloud, the ground, the caption). Each iteration steps the engine one frame and renders it;
// argument 1 draws on the shared pool's threads, 0 on this thread alone.
#include "app/ThemesSheet.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "platform/log/Log.hpp"
#include "platform/video/RgbaToYuv420.hpp"
#include "zorvane/effects/EffectsController.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace zorvane::app {
namespace {

constexpr int kWarmFrames = 120; // four seconds: the theme's particles have filled the screen

// Smooth colour fields under fine grain, at the gallery loader's cap for a 4:3 photo.
std::shared_ptr<const engine::Texture> GrainyPhoto()
{
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 1080;
    texture->height = 810;
    texture->source = "grainy photo";
    texture->rgba.resize(static_cast<size_t>(texture->width) * texture->height * 4);
    std::mt19937 random(3);
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x) {
            const float fx = static_cast<float>(x) / texture->width, fy = static_cast<float>(y) / texture->height;
            const float grain = static_cast<float>(random() % 24) - 12.0f;
            const float wave = 40.0f * std::sin(fx * 9.0f + fy * 5.0f);
            uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * texture->width + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(70.0f + 150.0f * fx + wave + grain, 0.0f, 255.0f));
            p[1] = static_cast<uint8_t>(std::clamp(90.0f + 90.0f * fy - wave * 0.5f + grain, 0.0f, 255.0f));
            p[2] = static_cast<uint8_t>(std::clamp(180.0f - 120.0f * fx + grain, 0.0f, 255.0f));
            p[3] = 255;
        }
    return texture;
}

void BM_ExportFrame(benchmark::State& state)
{
    platform::Log::SetSink(nullptr);
    std::string error;
    const std::unique_ptr<ThemesStage> stage = ThemesStage::Build(ZORVANE_ASSET_DIR, GrainyPhoto(), error);
    if (!stage) throw std::runtime_error(error);
    engine::Engine& engine = stage->Engine();
    engine::GameObject* photo = engine.FindActive("Photo");
    if (!photo) throw std::runtime_error("no photo");
    photo->AddComponent<EffectsController>().StartGoldFx();
    auto overlay = std::make_unique<engine::GameObject>("Overlay");
    auto& image = overlay->AddComponent<engine::Image>();
    image.sprite = engine::LoadSpriteAsset(ZORVANE_ASSET_DIR, "sprites/badge_frame.svg");
    image.size = {720.0f, 1280.0f};
    image.color = {1.0f, 1.0f, 1.0f, 0.4f};
    photo->Parent()->AddChild(std::move(overlay));
    stage->Theme(0).SetActive(true); // Lovely Rain
    for (int i = 0; i < kWarmFrames; ++i) engine.Step();
    platform::ThreadPool serial(1);
    engine::SceneRenderer renderer(state.range(0) == 1 ? platform::ThreadPool::Shared() : serial);
    platform::FrameBuffer frame(720, 1280);
    renderer.Render(engine, stage->Camera(), frame); // text and sprites cached
    for (auto _ : state) {
        engine.Step();
        renderer.Render(engine, stage->Camera(), frame);
        benchmark::DoNotOptimize(frame);
    }
    state.SetLabel(state.range(0) == 1 ? "threaded" : "serial");
}
BENCHMARK(BM_ExportFrame)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// One exported frame of each of the four compositions bench/export.sh times, drawn on this
// thread alone: the photo under the full-screen overlay frame at 40 %, with
// 0 light: Taj Mahal, no effect; 1 heavy theme: Candy Birthday; 2 heaviest: Candy Birthday and
// Liquid; 3 the typical job's look: Lovely Rain and Gold (its intro aside).
struct Composition {
    const char* label;
    int theme; // index into ThemesStage's themes
    void (EffectsController::*effect)();
};
constexpr Composition kCompositions[] = {
    {"light", 12, nullptr},
    {"heavy theme", 9, nullptr},
    {"heaviest", 9, &EffectsController::StartLiquid},
    {"typical job", 0, &EffectsController::StartGoldFx},
};

void BM_ExportComposition(benchmark::State& state)
{
    const Composition& composition = kCompositions[state.range(0)];
    platform::Log::SetSink(nullptr);
    std::string error;
    const std::unique_ptr<ThemesStage> stage = ThemesStage::Build(ZORVANE_ASSET_DIR, GrainyPhoto(), error);
    if (!stage) throw std::runtime_error(error);
    engine::Engine& engine = stage->Engine();
    engine::GameObject* photo = engine.FindActive("Photo");
    if (!photo) throw std::runtime_error("no photo");
    if (composition.effect) (photo->AddComponent<EffectsController>().*composition.effect)();
    auto overlay = std::make_unique<engine::GameObject>("Overlay");
    auto& image = overlay->AddComponent<engine::Image>();
    image.sprite = engine::LoadSpriteAsset(ZORVANE_ASSET_DIR, "sprites/badge_frame.svg");
    image.size = {720.0f, 1280.0f};
    image.color = {1.0f, 1.0f, 1.0f, 0.4f};
    photo->Parent()->AddChild(std::move(overlay));
    stage->Theme(composition.theme).SetActive(true);
    for (int i = 0; i < kWarmFrames; ++i) engine.Step();
    platform::ThreadPool serial(1);
    engine::SceneRenderer renderer(serial);
    platform::FrameBuffer frame(720, 1280);
    renderer.Render(engine, stage->Camera(), frame); // text and sprites cached
    for (auto _ : state) {
        engine.Step();
        renderer.Render(engine, stage->Camera(), frame);
        benchmark::DoNotOptimize(frame);
    }
    state.SetLabel(composition.label);
}
BENCHMARK(BM_ExportComposition)
    ->DenseRange(0, 3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Mostly clear art alone: argument 0 the overlay frame (256x256 art over the whole frame at
// 40 %), 1 the theme's cloud at its own size, moved by a fraction of a pixel, 2 the overlay
// drawn frame after frame as a renderer does, its pixels kept. The counter is the
// share of the art's texels inside its visible runs.
void BM_ArtDraw(benchmark::State& state)
{
    const bool cloud = state.range(0) == 1, kept = state.range(0) == 2;
    const engine::SpritePtr sprite = engine::LoadSpriteAsset(
        ZORVANE_ASSET_DIR, cloud ? "themes/LovelyRain/cloud.svg@720x230" : "sprites/badge_frame.svg");
    engine::TextureCache textures;
    const engine::TextureLevel level = textures.Find(sprite->texture, cloud ? 1.0f : 0.3f);
    platform::DrawCommand command;
    command.source = level.view;
    command.sourceWidth = level.view.width;
    command.sourceHeight = level.view.height;
    command.transform = cloud ? platform::Affine::Translation(0.3f, 0.0f)
                              : platform::Affine::Scaling(720.0f / level.view.width, 1280.0f / level.view.height);
    command.tint = {1.0f, 1.0f, 1.0f, cloud ? 1.0f : 0.4f};
    platform::FrameBuffer frame(720, 1280);
    frame.Clear({0.1f, 0.1f, 0.1f, 1.0f});
    double inRuns = 0;
    for (int y = 0; y < level.view.height; ++y)
        for (const auto& r : level.view.visible.Row(y)) inRuns += r.end - r.begin;
    state.counters["visible_share"] = inRuns / (level.view.width * level.view.height);
    platform::ThreadPool serial(1);
    platform::Rasterizer rasterizer(serial);
    for (auto _ : state) {
        if (kept) rasterizer.Draw(frame, {&command, 1});
        else platform::DrawSerial(frame, {&command, 1});
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
    state.SetLabel(cloud ? "cloud" : kept ? "overlay, kept" : "overlay");
}
BENCHMARK(BM_ArtDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One opaque premultiplied 720x1280 frame to the encoder's yuv420p planes.
void BM_ConvertFrame(benchmark::State& state)
{
    constexpr int kWidth = 720, kHeight = 1280;
    platform::RgbaImage image{kWidth, kHeight, std::vector<uint8_t>(size_t{kWidth} * kHeight * 4)};
    std::mt19937 random(5);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = i % 4 == 3 ? 255 : random() % 256;
    std::vector<uint8_t> y(size_t{kWidth} * kHeight), u(y.size() / 4), v(y.size() / 4);
    const platform::Yuv420Planes planes{y.data(), u.data(), v.data(), kWidth, kWidth / 2, kWidth / 2};
    for (auto _ : state) {
        platform::RgbaToYuv420(image, planes, platform::PixelAlpha::Premultiplied);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvane::app
