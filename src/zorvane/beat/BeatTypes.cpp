#include "zorvane/beat/BeatTypes.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

namespace zorvane {

void RegisterBeatTypes()
{
    engine::Registry::Define<AudioProcessor>("AudioProcessor")
        .Field("bufferSize", &AudioProcessor::bufferSize)
        .Field("gThresh", &AudioProcessor::gThresh)
        .Field("onBeat", &AudioProcessor::onBeat)
        .Field("onSpectrum", &AudioProcessor::onSpectrum)
        .Op("tapTempo", &AudioProcessor::tapTempo)
        .Op("changeCameraColor", &AudioProcessor::changeCameraColor);
}

} // namespace zorvane
