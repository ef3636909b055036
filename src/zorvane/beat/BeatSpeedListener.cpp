/*
 * Registers the two speed fields on the shared base, so the kinds that name it as their Base
 * inherit them.
 */
#include "zorvane/beat/BeatSpeedListener.hpp"

#include "engine/core/Registry.hpp"

namespace zorvane {

void BeatSpeedListener::Reflect()
{
    engine::Registry::Define<BeatSpeedListener>("BeatSpeedListener")
        .Field("beatSpeed", &BeatSpeedListener::beatSpeed)
        .Field("particleSpeed", &BeatSpeedListener::particleSpeed);
}

} // namespace zorvane
