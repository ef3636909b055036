#pragma once

#include "platform/raster/Lanes.hpp"
#include "platform/raster/Sampler.hpp"

#include <cstdint>
#include <cstring>

namespace zorvane::platform {

ZORVANE_ALWAYS_INLINE lanes::Ints ClampLanes(lanes::Ints v, int32_t lo, int32_t hi)
{
    v = v < lo ? lo : v;
    return v > hi ? hi : v;
}

// Eight packed samples along a blended source line (see BlendedLine) at 16.16 coordinates fu:
// each the two texels it falls between, mixed as pixel::LerpWide mixes them. Handed back in
// lanes, not through memory: a whole-group load of two half-group stores would stall.
ZORVANE_ALWAYS_INLINE lanes::Words SampleLineGroup(const Sampler& sampler, const uint16_t* line, lanes::Ints fu)
{
    using Quads = uint64_t __attribute__((vector_size(32))); // four widened texels
    using Wide = uint16_t __attribute__((vector_size(32)));
    using Narrow = uint8_t __attribute__((vector_size(16)));
    const lanes::Ints cu = ClampLanes(fu, 0, sampler.maxU);
    const lanes::Ints offsets = (cu >> 16) * 4; // the last texel is repeated past the end: at + 4 always exists
    int32_t at[lanes::kLanes];
    std::memcpy(at, &offsets, sizeof at);
    const auto texels = [&](int first, int next) ZORVANE_LAMBDA_INLINE {
        const auto one = [&](int k) ZORVANE_LAMBDA_INLINE {
            uint64_t texel;
            std::memcpy(&texel, line + at[k] + next, sizeof texel);
            return texel;
        };
        return reinterpret_cast<Wide>(Quads{one(first), one(first + 1), one(first + 2), one(first + 3)});
    };
    const Wide f = reinterpret_cast<Wide>(cu >> 8 & 0xFF); // pixel k's fraction in lane 2k
    const auto half = [&](int first, Wide fk) ZORVANE_LAMBDA_INLINE {
        const Wide mixed = (texels(first, 0) * (256 - fk) + texels(first, 4) * fk + 128) >> 8;
        return __builtin_convertvector(mixed, Narrow);
    };
    const Narrow low = half(0, __builtin_shufflevector(f, f, 0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6));
    const Narrow high =
        half(4, __builtin_shufflevector(f, f, 8, 8, 8, 8, 10, 10, 10, 10, 12, 12, 12, 12, 14, 14, 14, 14));
    return reinterpret_cast<lanes::Words>(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                                  26, 27, 28, 29, 30, 31));
}

} // namespace zorvane::platform
