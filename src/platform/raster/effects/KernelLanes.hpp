#pragma once

#include "platform/raster/KernelGroups.hpp"
#include "platform/raster/Lanes.hpp"
#include "platform/raster/PixelKernel.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Float maths for the effect kernels on the renderer's lanes, so each kernel's loop runs eight
// pixels per step without libm calls.
namespace zorvane::platform::effects {

using Floats = lanes::KernelFloats;
using Ints = lanes::KernelInts;
using Words = lanes::KernelWords;
using lanes::BitCast;
using lanes::Clamp01;
using lanes::kLanes;
using lanes::kRamp;
using lanes::Max;
using lanes::Min;
using lanes::Splat;
using lanes::ToFloats;
using lanes::ToInts;
using lanes::Uniform;
inline constexpr float kTau = 6.28318530718f;

ZORVANE_ALWAYS_INLINE Floats Abs(Floats v)
{
    return BitCast<Floats>(BitCast<Words>(v) & 0x7FFFFFFFu);
}
// 1 where the mask lane is set, else 0.
ZORVANE_ALWAYS_INLINE Floats Ones(Ints mask)
{
    return BitCast<Floats>(mask & BitCast<Ints>(Splat(1.0f)));
}
ZORVANE_ALWAYS_INLINE Floats Mix(Floats a, Floats b, Floats t)
{
    return a + (b - a) * t;
}

// Nearest integer, ties to even, for |v| < 2^22 (texel and time coordinates stay far
// within): adding 1.5 * 2^23 leaves no fraction bits, and SSE2 has no rounding instruction.
ZORVANE_ALWAYS_INLINE Floats Round(Floats v)
{
    const Floats magic = Splat(12582912.0f);
    return (v + magic) - magic;
}
ZORVANE_ALWAYS_INLINE Floats Floor(Floats v)
{
    const Floats r = Round(v);
    return r - Ones(lanes::Greater(r, v));
}
// Toward zero: the floor for v >= 0 in two instructions, where v < 0 (just outside a sprite)
// may land one whole number off.
ZORVANE_ALWAYS_INLINE Floats Truncate(Floats v)
{
    return ToFloats(ToInts(v));
}
ZORVANE_ALWAYS_INLINE Floats Fract(Floats v)
{
    return v - Floor(v);
}
ZORVANE_ALWAYS_INLINE Floats Smooth(Floats t)
{
    return t * t * (3.0f - 2.0f * t);
}
ZORVANE_ALWAYS_INLINE Floats Smoothstep(float edge0, float edge1, Floats v)
{
    return Smooth(Clamp01((v - edge0) * (1.0f / (edge1 - edge0))));
}

// sin(2*pi*turns), within 0.001: a parabola per half turn, refined once.
ZORVANE_ALWAYS_INLINE Floats SinTurns(Floats turns)
{
    const Floats t = turns - Round(turns); // -0.5 .. 0.5
    const Floats y = 8.0f * t - 16.0f * t * Abs(t);
    return 0.225f * (y * Abs(y) - y) + y;
}
ZORVANE_ALWAYS_INLINE Floats CosTurns(Floats turns)
{
    return SinTurns(turns + 0.25f);
}

// A well-mixed 32-bit hash of lattice coordinates, as 0..1.
ZORVANE_ALWAYS_INLINE Floats Hash(Ints x, Ints y, int32_t seed)
{
    Words h = BitCast<Words>(x) * 0x27d4eb2du ^ BitCast<Words>(y) * 0x165667b1u;
    h += lanes::Lanes<Words>(static_cast<uint32_t>(seed) * 0x9e3779b9u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return ToFloats(BitCast<Ints>(h >> 8)) * (1.0f / 16777216.0f);
}

// Smooth value noise on the integer lattice, 0..1; with a period (for x, y >= 0) the
// lattice repeats every `period` cells.
ZORVANE_ALWAYS_INLINE Floats Noise2(Floats x, Floats y, int32_t seed, int32_t period = 0)
{
    const Floats fx = Floor(x), fy = Floor(y);
    Ints ix0 = ToInts(fx), iy0 = ToInts(fy), ix1 = ix0 + 1, iy1 = iy0 + 1;
    if (period > 0) ix0 %= period, iy0 %= period, ix1 %= period, iy1 %= period;
    const Floats tx = Smooth(x - fx), ty = Smooth(y - fy);
    const Floats top = Mix(Hash(ix0, iy0, seed), Hash(ix1, iy0, seed), tx);
    const Floats bottom = Mix(Hash(ix0, iy1, seed), Hash(ix1, iy1, seed), tx);
    return Mix(top, bottom, ty);
}
ZORVANE_ALWAYS_INLINE Floats Noise1(Floats x, int32_t seed)
{
    const Floats fx = Floor(x);
    const Ints ix = ToInts(fx);
    return Mix(Hash(ix, Ints{}, seed), Hash(ix + 1, Ints{}, seed), Smooth(x - fx));
}

ZORVANE_ALWAYS_INLINE Floats Luma(Floats r, Floats g, Floats b)
{
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

// A kind's tuning values travel in KernelParams::values in the layout of its Values struct.
template <class Values>
inline constexpr bool kFitsParams = std::is_trivially_copyable_v<Values> &&
                                    sizeof(Values) <= sizeof(KernelParams::values);

template <class Values>
[[nodiscard]] KernelParams PackParams(const Values& values, float time)
{
    static_assert(kFitsParams<Values>);
    KernelParams params;
    params.time = time;
    std::memcpy(params.values.data(), &values, sizeof values);
    return params;
}
template <class Values>
[[nodiscard]] Values UnpackParams(const KernelParams& params)
{
    static_assert(kFitsParams<Values>);
    Values values;
    std::memcpy(static_cast<void*>(&values), params.values.data(), sizeof values);
    return values;
}

// A kernel of a kind: its span functions (either may be null) and its packed values.
template <class Values>
[[nodiscard]] PixelKernel KernelOf(PixelKernel::SpanFn warp, PixelKernel::SpanFn shade, const Values& values,
                                   float time)
{
    PixelKernel kernel;
    kernel.warp = warp;
    kernel.shade = shade;
    kernel.params = PackParams(values, time);
    return kernel;
}

} // namespace zorvane::platform::effects
