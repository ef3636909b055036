/*
 * Changes how fast the particles on the same object move, either by one modifier for the whole
 * system or by rewriting each live particle's velocity. Start has to find the system first;
 * without one, both operations do nothing.
 */
#include "zorvane/particles/ParticleSpeedController1.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane {

void ParticleSpeedController1::Start()
{
    ps.Reset(GetComponent<engine::ParticleSystem>());
    if (!ps) {
        engine::Debug::Log("ParticleSpeedController: no particle system on '" + Owner().name + "'");
        return;
    }
    particleCount = ps->ParticleCount();
    particles.assign(static_cast<size_t>(particleCount), engine::Particle{});
}

void ParticleSpeedController1::SpeedUpParticles(float)
{
    if (ps) ps->speedModifier = speedAccerlator;
}

void ParticleSpeedController1::SpeedUpParticlesNew(float acceleration)
{
    if (!ps) return;
    // Sized to the system's maximum so that all live particles fit; a negative maximum counts as
    // zero.
    particles.assign(static_cast<size_t>(std::max(0, ps->maxParticles)), engine::Particle{});
    const int count = ps->GetParticles(particles);
    for (int i = 0; i < count; ++i) {
        engine::Vec3& v = particles[static_cast<size_t>(i)].velocity;
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (speed == 0.0f) continue; // a particle at rest has no direction to speed up along
        // One scale for all three components keeps the direction: velocity (3, 0, 4) has speed 5,
        // so an acceleration of 5 gives scale 2 and (6, 0, 8).
        const float scale = (speed + acceleration) / speed;
        v = {v.x * scale, v.y * scale, v.z * scale};
    }
    // Entries past count are blank filler, so they are not handed back.
    ps->SetParticles(std::span<const engine::Particle>(particles.data(), static_cast<size_t>(count)));
}

void ParticleSpeedController1::Reflect()
{
    using PSC = ParticleSpeedController1;
    engine::Registry::Define<PSC>("ParticleSpeedController1")
        .Field("particleCount", &PSC::particleCount)
        .Field("speedAccerlator", &PSC::speedAccerlator)
        .Op("SpeedUpParticles", &PSC::SpeedUpParticles)
        .Op("SpeedUpParticlesNew", &PSC::SpeedUpParticlesNew);
}

} // namespace zorvane
