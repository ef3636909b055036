#pragma once

#include "engine/core/Behaviour.hpp"

#include <span>

namespace zorvane {

// A behaviour that follows the beat detector: when it first runs it adds one handler to the
// detector's beat event and one to its spectrum event, and keeps them for good, so it hears
// both even while disabled.
class DetectorListener : public engine::Behaviour {
public:
    void Start() override;

    virtual void onOnbeatDetected() {}
    // The detector's 12 band averages, lowest band first; valid during the call.
    virtual void onSpectrum(std::span<const float> spectrum) = 0;

protected:
    // Called when subscribing, for listeners that take more from their object.
    virtual void OnSubscribe() {}
};

} // namespace zorvane
