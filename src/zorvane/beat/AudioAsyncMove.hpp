#pragma once

#include "zorvane/beat/AudioSyncer.hpp"

namespace zorvane {

// Moves its object's local position on beats.
class AudioAsyncMove : public AudioSyncer {
public:
    engine::Vec3 beatPostion;
    engine::Vec3 restPosition;

    void OnUpdate() override;
    void OnBeat() override;

    static void Reflect();

private:
    engine::Routine MoveToPosition(engine::Vec3 _target);
};

} // namespace zorvane
