/*
 * Draws all random values from one shared generator, so the order and number of calls decide what
 * each caller gets.
 */
#include "engine/core/Random.hpp"

namespace zorvane::engine {

std::mt19937_64& Random::Generator()
{
    // Starts from a fixed seed, so a run that never calls Seed repeats too.
    static std::mt19937_64 generator(1);
    return generator;
}

void Random::Seed(uint64_t seed)
{
    Generator().seed(seed);
}

float Random::Value()
{
    // 24 random bits give every float in [0, 1] an even chance, 1 included.
    const uint64_t bits = Generator()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min) return min;
    // For 3 and 7 the span is 4, giving 3 to 6.
    const uint64_t span = static_cast<uint64_t>(maxExclusive - min);
    return min + static_cast<int>(Generator()() % span);
}

Vec3 Random::InsideUnitSphere()
{
    for (;;) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube but outside the sphere are redrawn, so the number of draws varies.
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

} // namespace zorvane::engine
