#pragma once

#include "zorvane/beat/DetectorListener.hpp"

#include <cstdint>

namespace zorvane {

// The theme listeners that keep the latest band as a particle speed. They walk the bands from
// the lowest to the highest and apply each in turn, so after an event their state is that of band 11.
class BeatSpeedListener : public DetectorListener {
public:
    static void Reflect();

    int32_t beatSpeed = 0;
    float particleSpeed = 0.0f;
};

} // namespace zorvane
