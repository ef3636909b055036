/*
 * Times Engine::Step on a scene of 10,000 objects, each carrying a Busy component. Busy's Update
 * advances a phase that its routine writes into the object's position, while a tween scales the
 * same object.
 */
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvane::engine {
namespace {

// A behaviour with a little per-frame work, a routine that waits a frame at a time and a tween.
class Busy : public Behaviour {
public:
    float phase = 0.0f;
    void Start() override
    {
        StartRoutine(Tick(), "Tick");
        Tween::ScaleTo(Owner(), 2.0f, 1000.0f);
    }
    void Update() override { phase += Time::DeltaTime(); }
    Routine Tick()
    {
        // The loop ends only with the routine itself; the co_await hands control back on each
        // pass, and without it the first resume would never return.
        for (;;) {
            Owner().SetLocalPosition({phase, 0.0f, 0.0f});
            co_await NextFrame{};
        }
    }
};

void BM_EngineFrame(benchmark::State& state)
{
    RegisterModuleTypes();
    Registry::Define<Busy>("Busy");
    Engine engine;
    Scene& scene = engine.CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto object = std::make_unique<GameObject>("Object" + std::to_string(i));
        object->AddComponent<Busy>();
        scene.AddRoot(std::move(object));
    }
    engine.Wake(scene);
    // One untimed step keeps first-frame work out of the measurement.
    engine.Step();
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvane::engine
