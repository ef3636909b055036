/*
 * Jitters the owner around the pose that Shake captures, with an amplitude that Update lowers by
 * shake_decay per frame until it is no longer positive. The decay counts frames, not seconds: the
 * defaults 0.3 and 0.002 give about 150 frames at whatever rate they run.
 */
#include "zorvane/effects/ObjectShake.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

using engine::Random;

ObjectShake* ObjectShake::Instance = nullptr;

ObjectShake::~ObjectShake()
{
    if (Instance == this) Instance = nullptr;
}

void ObjectShake::Awake()
{
    Instance = this;
}

void ObjectShake::Shake()
{
    originPosition = Owner().Position();
    originRotation = Owner().Rotation();
    temp_shake_intensity = shake_intensity;
}

void ObjectShake::Update()
{
    if (temp_shake_intensity <= 0.0f) return;
    const float t = temp_shake_intensity;
    // The offset is added to the stored origin, not to the current position, so the jitter cannot
    // add up into a drift.
    Owner().SetPosition(originPosition + Random::InsideUnitSphere() * t);
    const engine::Quat current = Owner().Rotation();
    const float r1 = Random::Range(-t, t);
    const float r2 = Random::Range(-t, t);
    // The mixed quaternion is not unit length; the transform keeps rotations normalised.
    Owner().SetRotation(
        engine::Quat{originRotation.x + r1 * 0.2f, current.y, originRotation.z + r2 * 0.2f, current.w}.Normalized());
    temp_shake_intensity -= shake_decay;
}

void ObjectShake::Reflect()
{
    engine::Registry::Define<ObjectShake>("ObjectShake")
        .Field("shake_decay", &ObjectShake::shake_decay)
        .Field("shake_intensity", &ObjectShake::shake_intensity)
        .Op("Shake", &ObjectShake::Shake);
}

} // namespace zorvane
