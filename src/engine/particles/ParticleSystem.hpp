#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/particles/SimulationSpeed.hpp"
#include "engine/ui/Sprite.hpp"

#include <span>
#include <string>
#include <vector>

namespace zorvane::engine {

// One live particle, in world space: moving the system's object later does not drag it.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float rotation = 0.0f; // degrees about the forward axis
    float size = 1.0f;     // world units
    Color color = Color::White();
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;

    friend bool operator==(const Particle&, const Particle&) = default;
};

// Where particles start, in the object's local space, and which way they leave (local +y, or
// outward for the circle, turned by up to ±shapeAngle about the forward axis):
// Box: a box of size shapeScale centred on the object. Circle: a disc of radius shapeScale.x in
// the x-y plane. Edge: a segment of length shapeScale.x along local x, centred on the object.
enum class EmitterShape { Box, Circle, Edge };

// Emits, moves and ages particles once a frame, as a ticker after the routines and tweens; the
// renderer draws LiveParticles(). It simulates only while enabled on an active object, on simulated
// time (frame duration × simulationSpeed): emission, motion and ageing all follow it, so speed 0
// freezes the system and 2 runs it twice as fast. playOnAwake starts it when its object is first
// active (the engine's Awake). Random start values come from engine::Random, so a seed repeats a run.
// Start positions go through the object's Position(), Rotation() and LossyScale(); directions are
// only rotated, so start speeds, sizes and gravity are in world units.
class ParticleSystem : public Behaviour, public SimulationSpeed, public Ticker {
public:
    static void Reflect();
    ParticleSystem();
    ~ParticleSystem() override;

    // Settings (scene fields).
    float emissionRate = 10.0f; // particles per simulated second; fractions carry over
    std::vector<Vec2> bursts;   // (time in the cycle, count); a time at or past duration never fires
    float duration = 5.0f;      // cycle length, seconds
    bool looping = true;        // otherwise emission ends with the first cycle
    bool playOnAwake = true;
    float startLifetimeMin = 5.0f, startLifetimeMax = 5.0f;
    float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
    float startSizeMin = 1.0f, startSizeMax = 1.0f;
    float startRotationMin = 0.0f, startRotationMax = 0.0f;
    Color startColorMin = Color::White(), startColorMax = Color::White(); // one blend for all channels
    EmitterShape shape = EmitterShape::Circle;
    Vec3 shapeScale = Vec3::One(); // box size, circle radius (x), edge length (x)
    float shapeAngle = 25.0f;      // spread of the emission direction, degrees
    Vec3 gravity;                  // world units per second squared
    float simulationSpeed = 1.0f;  // 0 or below freezes
    float speedModifier = 1.0f;    // velocity over lifetime: scales each step's displacement
    int maxParticles = 1000;       // emission beyond it is dropped, not deferred
    SpritePtr sprite;
    int sortingOrder = 0;

    // Play starts a new cycle unless one is running; Stop ends emission and lets the live
    // particles run out; Clear removes the live particles and leaves emission as it is.
    void Play();
    void Stop();
    void Clear();
    [[nodiscard]] bool IsPlaying() const { return m_playing; } // emitting: false once a one-shot cycle ends

    // Dead particles are swapped out for the last one, so the order changes as particles die.
    [[nodiscard]] std::span<const Particle> LiveParticles() const { return m_particles; }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    // Copies live particles into `out` (up to its size) and returns how many were copied.
    int GetParticles(std::span<Particle> out) const;
    // The live particles become the first maxParticles of `in`, less those with no lifetime left
    // (so a buffer with an unused default-filled tail may be passed whole).
    void SetParticles(std::span<const Particle> in);

    [[nodiscard]] float GetSimulationSpeed() const override { return simulationSpeed; }
    void SetSimulationSpeed(float speed) override { simulationSpeed = speed; }

    void Awake() override;
    void Tick(float deltaTime) override;

private:
    struct Placement;
    [[nodiscard]] size_t Limit() const;
    void FitPool();
    void Advance(float step);
    void Emit(float step);
    void EmitBursts(const Placement& at, double from, double to, double after);
    void EmitAtRate(const Placement& at, double segment, double after);
    bool Spawn(const Placement& at, float age);
    void Move(Particle& particle, float seconds) const;

    std::vector<Particle> m_particles; // the pool, reserved to maxParticles
    Engine* m_engine = nullptr;        // where this is registered as a ticker
    double m_cycleTime = 0.0;          // simulated seconds into the current cycle
    double m_emitCarry = 0.0;          // fraction of a particle owed by the rate
    bool m_playing = false;
};

// Bounds of what particles may cost: per system (ranges of its fields) and per theme object, all
// its systems together (a bundle's object over them is refused before it is drawn).
inline constexpr int kMaxParticlesPerSystem = 100000;
inline constexpr double kMaxEmissionRate = 100000.0; // particles per second
inline constexpr int kMaxParticlesPerObject = 100000;
inline constexpr double kMaxEmissionPerObject = 100000.0; // rates and bursts (spread over their cycle)

// Empty when the particle systems in `root`'s tree stay within the budget, else why not.
[[nodiscard]] std::string ParticleBudgetProblem(const GameObject& root);

} // namespace zorvane::engine
