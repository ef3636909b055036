#pragma once

// The behaviours themes use to follow the beat detector and the music's loudness.
#include "zorvane/beat/BarVisualizer.hpp"
#include "zorvane/beat/BeatDetectionDemo.hpp"
#include "zorvane/beat/BeatDetectionTransition.hpp"
#include "zorvane/beat/HoliBeatDetection.hpp"
#include "zorvane/beat/NavratriBeatDetection.hpp"
#include "zorvane/beat/RamParticleSpeed.hpp"

namespace zorvane {

void RegisterListenerTypes();

} // namespace zorvane
