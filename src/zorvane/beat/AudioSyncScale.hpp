#pragma once

#include "zorvane/beat/AudioSyncer.hpp"

namespace zorvane {

// Moves its object's local scale on beats.
class AudioSyncScale : public AudioSyncer {
public:
    engine::Vec3 beatScale;
    engine::Vec3 restScale;

    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToScale(engine::Vec3 _target);
};

} // namespace zorvane
