/*
 * Registers the spectrum level and the syncer types in one call. The base syncer has to be
 * registered ahead of the kinds built on it, so a new kind belongs somewhere below that line.
 */
#include "zorvane/beat/SyncerTypes.hpp"

#include "zorvane/beat/AudioAsyncBlink.hpp"
#include "zorvane/beat/AudioAsyncMove.hpp"
#include "zorvane/beat/AudioAsyncScale.hpp"
#include "zorvane/beat/AudioSpectrum.hpp"
#include "zorvane/beat/AudioSyncBar.hpp"
#include "zorvane/beat/AudioSyncColor.hpp"
#include "zorvane/beat/AudioSyncParticle.hpp"
#include "zorvane/beat/AudioSyncScale.hpp"

namespace zorvane {

// Each call hands over to the type's own Reflect, which holds its field list.
void RegisterSyncerTypes()
{
    AudioSpectrum::Reflect();
    AudioSyncer::Reflect(); // before the kinds, which inherit its fields
    AudioSyncBar::Reflect();
    AudioSyncParticle::Reflect();
    AudioAsyncBlink::Reflect();
    AudioAsyncMove::Reflect();
    AudioAsyncScale::Reflect();
    AudioSyncScale::Reflect();
    AudioSyncColor::Reflect();
}

} // namespace zorvane
