/*
 * Looks up the scene's beat detector once, when the listener starts, and ties the two virtual
 * handlers to its events. A subclass only overrides the handlers and does no subscribing itself.
 */
#include "zorvane/beat/DetectorListener.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/beat/AudioProcessor.hpp"

namespace zorvane {

void DetectorListener::Start()
{
    // Runs before the lookup, so a subclass's own setup happens even when no detector is found.
    OnSubscribe();
    AudioProcessor* detector = engine::Engine::Current().FindObjectOfType<AudioProcessor>();
    if (!detector) {
        const std::string type = Type() ? Type()->name : "listener";
        engine::Debug::Log(type + " on '" + Owner().name + "': no beat detector in the scene");
        return;
    }
    // The handlers stay for the detector's life; a destroyed listener is simply skipped.
    engine::Ref<DetectorListener> self(this);
    detector->onBeat.AddListener([self] {
        if (self) self->onOnbeatDetected();
    });
    detector->onSpectrum.AddListener([self](std::span<const float> spectrum) {
        if (self) self->onSpectrum(spectrum);
    });
}

} // namespace zorvane
