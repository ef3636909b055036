#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <random>

namespace zorvane::engine {

// The engine's one random source. Seeded by the host, so offline runs repeat.
class Random {
public:
    static void Seed(uint64_t seed);
    [[nodiscard]] static float Value();                     // [0, 1]
    [[nodiscard]] static float Range(float min, float max); // [min, max]
    [[nodiscard]] static int Range(int min, int maxExclusive);
    [[nodiscard]] static Vec3 InsideUnitSphere();

private:
    static std::mt19937_64& Generator();
};

} // namespace zorvane::engine
