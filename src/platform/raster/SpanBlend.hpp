#pragma once

#include "platform/raster/PixelOps.hpp"

#include <cstdint>
#include <cstring>

// Tinting and blending a run of sampled pixels two at a time in 16-bit lanes (GCC/Clang
// vector types of 16 bytes: SSE2 on x86, NEON on ARM, no flags needed).
namespace zorvane::platform::pixel {

using Pair8 = uint8_t __attribute__((vector_size(8)));
using Pair16 = uint16_t __attribute__((vector_size(16)));

enum class SpanTint { None, Uniform, Full, Mask };

// Each pixel's alpha copied into its four lanes.
ZORVANE_ALWAYS_INLINE Pair16 AlphaLanes(Pair16 v)
{
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

// (v * f + 128) / 256 in every lane, f in 0..256.
ZORVANE_ALWAYS_INLINE Pair16 Times(Pair16 v, Pair16 f)
{
    return (v * f + 128) >> 8;
}

// The per-lane factors and colour a tint needs, worked out once per run.
struct TintLanes {
    explicit TintLanes(const uint32_t tint[5])
    {
        for (int i = 0; i < 8; ++i) channels[i] = static_cast<uint16_t>(tint[i % 4]);
        for (int i = 0; i < 8; ++i) colour[i] = static_cast<uint16_t>((tint[4] >> (8 * (i % 4))) & 0xFF);
    }
    Pair16 channels; // premultiplied factors, 0..256
    Pair16 colour;   // the packed premultiplied tint, widened
};

template <SpanTint kTint>
ZORVANE_ALWAYS_INLINE Pair16 Tinted(Pair16 s, const TintLanes& t)
{
    if constexpr (kTint == SpanTint::Uniform || kTint == SpanTint::Full) return Times(s, t.channels);
    else if constexpr (kTint == SpanTint::Mask) {
        const Pair16 a = AlphaLanes(s);
        return Times(t.colour, a + (a >> 7));
    } else return s;
}

// Source over (or replacing) the destination for `count` premultiplied pixels.
template <SpanTint kTint, bool kReplace>
inline void BlendSpan(const uint8_t* in, int count, const uint32_t tint[5], uint8_t* out)
{
    const TintLanes lanes(tint);
    int i = 0;
    for (; i + 2 <= count; i += 2, in += 8, out += 8) {
        Pair8 s8;
        std::memcpy(&s8, in, 8);
        const Pair16 s = Tinted<kTint>(__builtin_convertvector(s8, Pair16), lanes);
        Pair16 result = s;
        if constexpr (!kReplace) {
            Pair8 d8;
            std::memcpy(&d8, out, 8);
            const Pair16 x = __builtin_convertvector(d8, Pair16) * (255 - AlphaLanes(s)) + 128;
            result = s + ((x + (x >> 8)) >> 8);
        }
        const Pair8 o = __builtin_convertvector(result, Pair8);
        std::memcpy(out, &o, 8);
    }
    if (i < count) {
        Pair8 s8{}, d8{};
        std::memcpy(&s8, in, 4);
        std::memcpy(&d8, out, 4);
        const Pair16 s = Tinted<kTint>(__builtin_convertvector(s8, Pair16), lanes);
        const Pair16 x = __builtin_convertvector(d8, Pair16) * (255 - AlphaLanes(s)) + 128;
        const Pair8 o = __builtin_convertvector(kReplace ? s : s + ((x + (x >> 8)) >> 8), Pair8);
        std::memcpy(out, &o, 4);
    }
}

} // namespace zorvane::platform::pixel
