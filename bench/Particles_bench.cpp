#include "engine/core/Engine.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTypes.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/Camera.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace zorvane::engine {
namespace {

// One system held at about state.range(0) live particles (lifetime 2 s, rate count / 2 per second),
// so every frame ages and moves them all, retires the oldest and emits as many new ones.
void BM_ParticlesFrame(benchmark::State& state)
{
    RegisterParticleTypes();
    Engine engine;
    Scene& scene = engine.CreateScene("Bench");
    auto object = std::make_unique<GameObject>("Emitter");
    auto& system = object->AddComponent<ParticleSystem>();
    const auto count = static_cast<int>(state.range(0));
    system.maxParticles = count;
    system.emissionRate = static_cast<float>(count) / 2.0f;
    system.startLifetimeMin = system.startLifetimeMax = 2.0f;
    system.startSpeedMin = 1.0f;
    system.startSpeedMax = 3.0f;
    system.startSizeMin = 0.5f;
    system.startSizeMax = 1.5f;
    system.startColorMax = Color{1.0f, 0.5f, 0.2f, 1.0f};
    system.gravity = {0.0f, -2.0f, 0.0f};
    scene.AddRoot(std::move(object));
    engine.Wake(scene);
    for (int frame = 0; frame < 90; ++frame) system.Tick(1.0f / 30.0f); // warm up to the steady count
    for (auto _ : state) {
        system.Tick(1.0f / 30.0f);
        benchmark::DoNotOptimize(system.LiveParticles().data());
    }
    state.counters["live"] = static_cast<double>(system.ParticleCount());
    state.SetItemsProcessed(state.iterations() * system.ParticleCount());
}
BENCHMARK(BM_ParticlesFrame)->Arg(300)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of a theme's particles alone, drawn on this thread over a frame the camera leaves as
// it is, one world unit a pixel: 0 the light theme's fireflies (44 soft dots, 10 to 24 px,
// tinted), 1 the heavy theme's sweets (44 sweets of 24 to 40 px, each turned and tinted
// its own way).
void BM_ParticlesDraw(benchmark::State& state)
{
    const bool sweets = state.range(0) == 1;
    RegisterParticleTypes();
    Engine engine;
    Scene& scene = engine.CreateScene("Bench");
    auto cameraObject = std::make_unique<GameObject>("Main Camera");
    cameraObject->SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject->AddComponent<Camera>();
    camera.orthographicSize = 640.0f;
    camera.clearFlags = CameraClear::Nothing;
    scene.AddRoot(std::move(cameraObject));
    auto object = std::make_unique<GameObject>("Particles");
    auto& system = object->AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    if (sweets) system.sprite = LoadSpriteAsset(ZORVANE_ASSET_DIR, "themes/CandyBirthday/sweet.svg@80x40");
    scene.AddRoot(std::move(object));
    engine.Wake(scene);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Particle> particles(44);
    for (Particle& p : particles) {
        p.position = {unit(random) * 680.0f - 340.0f, unit(random) * 1240.0f - 620.0f, 0.0f};
        p.size = sweets ? 24.0f + 16.0f * unit(random) : 10.0f + 14.0f * unit(random);
        p.rotation = sweets ? 360.0f * unit(random) : 0.0f;
        const float mix = unit(random);
        p.color = sweets ? Color{1.0f - 0.5f * mix, 0.45f + 0.4f * mix, 0.65f + 0.35f * mix, 1.0f}
                         : Color{0.85f + 0.15f * mix, 1.0f - 0.1f * mix, 0.3f + 0.1f * mix, 0.9f + 0.1f * mix};
        p.remainingLifetime = p.startLifetime = 5.0f;
    }
    system.SetParticles(particles);
    platform::ThreadPool serial(1);
    SceneRenderer renderer(serial);
    platform::FrameBuffer frame(720, 1280);
    frame.Clear({0.2f, 0.3f, 0.4f, 1.0f});
    renderer.Render(engine, camera, frame); // the sprite's texture prepared
    for (auto _ : state) {
        renderer.Render(engine, camera, frame);
        benchmark::DoNotOptimize(frame.Pixels().data());
    }
    state.SetLabel(sweets ? "sweets" : "dots");
}
BENCHMARK(BM_ParticlesDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvane::engine
