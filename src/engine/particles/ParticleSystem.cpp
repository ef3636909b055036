#include "engine/particles/ParticleSystem.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/particles/ParticleTypes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zorvane::engine {
namespace {

// A shorter cycle would have to loop thousands of times within one frame.
constexpr double kMinDuration = 0.001;
// Counts are floored; the slack keeps a whole count from being lost to float frame durations
// that fall just short of their nominal value (1/25 s is 0.0399999991 as a float).
constexpr double kCountSlack = 1e-4;

struct ShapePoint {
    Vec3 position;  // local, before the object's scale
    Vec3 direction; // local unit vector
};

ShapePoint SampleShape(EmitterShape shape, Vec3 scale)
{
    switch (shape) {
    case EmitterShape::Box: {
        const float x = Random::Range(-0.5f, 0.5f);
        const float y = Random::Range(-0.5f, 0.5f);
        const float z = Random::Range(-0.5f, 0.5f);
        return {Vec3{x, y, z} * scale, {0.0f, 1.0f, 0.0f}};
    }
    case EmitterShape::Circle: {
        const float angle = Random::Range(0.0f, 360.0f) * kDegToRad;
        const float radius = std::sqrt(Random::Value()) * scale.x; // the root spreads points evenly over the area
        const Vec3 outward{std::cos(angle), std::sin(angle), 0.0f};
        return {outward * radius, outward};
    }
    case EmitterShape::Edge: break;
    }
    return {{Random::Range(-0.5f, 0.5f) * scale.x, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
}

Vec3 TurnAboutZ(Vec3 v, float degrees)
{
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

} // namespace

struct ParticleSystem::Placement {
    Vec3 origin;
    Quat rotation;
    Vec3 scale;
};

ParticleSystem::ParticleSystem() : m_engine(Engine::TryCurrent())
{
    if (m_engine) m_engine->AddTicker(*this);
}

ParticleSystem::~ParticleSystem()
{
    if (m_engine) m_engine->RemoveTicker(*this);
}

void ParticleSystem::Awake()
{
    if (playOnAwake) Play();
}

void ParticleSystem::Play()
{
    if (m_playing) return;
    m_playing = true;
    m_cycleTime = 0.0;
    m_emitCarry = 0.0;
    FitPool();
}

void ParticleSystem::Stop()
{
    m_playing = false;
}

void ParticleSystem::Clear()
{
    m_particles.clear();
}

int ParticleSystem::GetParticles(std::span<Particle> out) const
{
    const size_t count = std::min(out.size(), m_particles.size());
    std::copy_n(m_particles.begin(), count, out.begin());
    return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> in)
{
    const size_t count = std::min(in.size(), Limit());
    if (in.data() == m_particles.data()) {
        // The front of LiveParticles() itself: trim, and never grow the pool under `in`.
        m_particles.resize(std::min(count, m_particles.size()));
    } else {
        FitPool();
        m_particles.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(count));
    }
    std::erase_if(m_particles, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
}

void ParticleSystem::Tick(float deltaTime)
{
    if (!Awoken() || !IsActiveAndEnabled()) return;
    const float step = deltaTime * simulationSpeed;
    if (!(step > 0.0f)) return;
    FitPool();
    Advance(step);
    if (m_playing) Emit(step);
}

size_t ParticleSystem::Limit() const
{
    return static_cast<size_t>(std::max(maxParticles, 0));
}

void ParticleSystem::FitPool()
{
    const size_t limit = Limit();
    if (m_particles.size() > limit) m_particles.resize(limit);
    // Allocates only when maxParticles grows; every later frame works inside this block.
    if (m_particles.capacity() < limit) m_particles.reserve(limit);
}

void ParticleSystem::Advance(float step)
{
    size_t live = m_particles.size();
    for (size_t i = 0; i < live;) {
        Particle& p = m_particles[i];
        p.remainingLifetime -= step;
        if (p.remainingLifetime <= 0.0f) {
            p = m_particles[--live]; // not yet advanced: it is taken at index i next
            continue;
        }
        Move(p, step);
        ++i;
    }
    m_particles.resize(live);
}

void ParticleSystem::Move(Particle& particle, float seconds) const
{
    // Exact for constant gravity, so a path does not depend on the frame rate or the speed.
    const Vec3 displacement = (particle.velocity + gravity * (0.5f * seconds)) * seconds;
    particle.position = particle.position + displacement * speedModifier;
    particle.velocity = particle.velocity + gravity * seconds;
}

void ParticleSystem::Emit(float step)
{
    const GameObject& owner = Owner();
    const Placement at{owner.Position(), owner.Rotation(), owner.LossyScale()};
    const double cycle = std::max(static_cast<double>(duration), kMinDuration);
    double remaining = step;
    // A step may run past the end of the cycle (high speeds, short cycles): walk it cycle by cycle.
    while (m_playing && remaining > 0.0) {
        const double toEnd = std::max(cycle - m_cycleTime, 0.0); // duration may have shrunk under us
        const bool ends = remaining >= toEnd;
        const double segment = ends ? toEnd : remaining;
        remaining -= segment;
        EmitBursts(at, m_cycleTime, ends ? cycle : m_cycleTime + segment, remaining);
        EmitAtRate(at, segment, remaining);
        m_cycleTime = ends ? 0.0 : m_cycleTime + segment;
        if (ends && !looping) m_playing = false;
    }
}

// Each particle is born at its own moment in the step and aged by the rest of the step (`after`
// is the part of the step that follows this segment), so clumps do not form at high speeds.
void ParticleSystem::EmitBursts(const Placement& at, double from, double to, double after)
{
    for (const Vec2& burst : bursts) {
        if (burst.x < from || burst.x >= to) continue;
        // No more than maxParticles can be kept; the bound also caps the work for ones dying at once.
        const long count = std::lround(std::clamp(burst.y, 0.0f, static_cast<float>(Limit())));
        const auto age = static_cast<float>(to - burst.x + after);
        for (long k = 0; k < count; ++k)
            if (!Spawn(at, age)) return;
    }
}

void ParticleSystem::EmitAtRate(const Placement& at, double segment, double after)
{
    if (!(emissionRate > 0.0f)) return;
    const double rate = emissionRate;
    const double before = m_emitCarry;
    m_emitCarry += rate * segment;
    const double whole = std::floor(m_emitCarry + kCountSlack);
    m_emitCarry -= whole;
    // Only maxParticles can be taken in; the rest are dropped.
    const auto count = static_cast<int64_t>(std::min(whole, static_cast<double>(Limit())));
    for (int64_t k = 1; k <= count; ++k) {
        const double born = std::clamp((static_cast<double>(k) - before) / rate, 0.0, segment);
        if (!Spawn(at, static_cast<float>(segment - born + after))) return;
    }
}

// False once the pool is full.
bool ParticleSystem::Spawn(const Placement& at, float age)
{
    if (m_particles.size() >= Limit()) return false;
    const ShapePoint point = SampleShape(shape, shapeScale);
    const float spread = Random::Range(-shapeAngle, shapeAngle);
    Particle p;
    p.position = at.origin + at.rotation * (at.scale * point.position);
    p.velocity = at.rotation * TurnAboutZ(point.direction, spread) * Random::Range(startSpeedMin, startSpeedMax);
    p.startLifetime = Random::Range(startLifetimeMin, startLifetimeMax);
    p.remainingLifetime = p.startLifetime - age;
    p.size = Random::Range(startSizeMin, startSizeMax);
    p.rotation = Random::Range(startRotationMin, startRotationMax);
    p.color = LerpUnclamped(startColorMin, startColorMax, Random::Value());
    if (!(p.remainingLifetime > 0.0f)) return true; // born and gone within this step
    Move(p, age);
    m_particles.push_back(p);
    return true;
}

void ParticleSystem::Reflect()
{
    using PS = ParticleSystem;
    Registry::Define<PS>("ParticleSystem")
        .Field("emissionRate", &PS::emissionRate, {kDefaultNumberRange.low, kMaxEmissionRate}) // below 0 emits none
        .Field("bursts", &PS::bursts)
        .Field("duration", &PS::duration)
        .Field("looping", &PS::looping)
        .Field("playOnAwake", &PS::playOnAwake)
        .Field("startLifetimeMin", &PS::startLifetimeMin)
        .Field("startLifetimeMax", &PS::startLifetimeMax)
        .Field("startSpeedMin", &PS::startSpeedMin)
        .Field("startSpeedMax", &PS::startSpeedMax)
        .Field("startSizeMin", &PS::startSizeMin)
        .Field("startSizeMax", &PS::startSizeMax)
        .Field("startRotationMin", &PS::startRotationMin)
        .Field("startRotationMax", &PS::startRotationMax)
        .Field("startColorMin", &PS::startColorMin)
        .Field("startColorMax", &PS::startColorMax)
        .Field("shape", &PS::shape)
        .Field("shapeScale", &PS::shapeScale)
        .Field("shapeAngle", &PS::shapeAngle)
        .Field("gravity", &PS::gravity)
        .Field("simulationSpeed", &PS::simulationSpeed)
        .Field("speedModifier", &PS::speedModifier)
        .Field("maxParticles", &PS::maxParticles, {0.0, static_cast<double>(kMaxParticlesPerSystem)})
        .Field("sprite", &PS::sprite)
        .Field("sortingOrder", &PS::sortingOrder)
        .Op("Play", &PS::Play)
        .Op("Stop", &PS::Stop)
        .Op("Clear", &PS::Clear);
}

std::string ParticleBudgetProblem(const GameObject& root)
{
    double particles = 0.0;
    double emission = 0.0;
    std::vector<const GameObject*> pending{&root};
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        for (const ParticleSystem* system : object->GetComponents<ParticleSystem>()) {
            particles += std::max(system->maxParticles, 0);
            emission += std::max(system->emissionRate, 0.0f);
            for (const Vec2& burst : system->bursts)
                emission += std::max(burst.y, 0.0f) / std::max(system->duration, 0.01f);
        }
        for (const auto& child : object->Children()) pending.push_back(child.get());
    }
    if (particles > kMaxParticlesPerObject)
        return "its particle systems keep up to " + std::to_string(static_cast<long long>(particles)) +
               " particles, over the budget of " + std::to_string(kMaxParticlesPerObject);
    if (emission > kMaxEmissionPerObject)
        return "its particle systems emit " + std::to_string(static_cast<long long>(emission)) +
               " particles a second, over the budget of " +
               std::to_string(static_cast<long long>(kMaxEmissionPerObject));
    return {};
}

} // namespace zorvane::engine
