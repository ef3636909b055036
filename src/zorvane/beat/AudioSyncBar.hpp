#pragma once

#include "zorvane/beat/AudioSyncer.hpp"

namespace zorvane {

// Moves the fill amount of its image widget on beats.
class AudioSyncBar : public AudioSyncer {
public:
    float restfillValue = 0.0f;
    float beatfillValue = 0.0f;

    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToFill(float _target);
};

} // namespace zorvane
