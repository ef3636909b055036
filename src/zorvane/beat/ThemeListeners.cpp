#include "zorvane/beat/ThemeListeners.hpp"

namespace zorvane {

void RegisterListenerTypes()
{
    BeatDetectionDemo::Reflect();
    BeatSpeedListener::Reflect(); // before the kinds, which inherit its fields
    BeatDetectionTransition::Reflect();
    HoliBeatDetection::Reflect();
    NavratriBeatDetection::Reflect();
    RamParticleSpeed::Reflect();
    BarVisualizer::Reflect();
}

} // namespace zorvane
