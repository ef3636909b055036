#include "engine/core/Engine.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTypes.hpp"

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace
} // namespace zorvane::engine
