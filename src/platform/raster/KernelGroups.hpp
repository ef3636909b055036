#pragma once

#include "platform/raster/Lanes.hpp"
#include "platform/raster/PixelKernel.hpp"

#include <algorithm>
#include <cstring>

// How kernels walk a span: eight pixels at a time in float lanes, colours unpacked from the
// span's packed pixels and packed back within the same step, so they never leave registers.
namespace zorvane::platform {

// The lanes of one group of pixels: texture coordinates, straight colour 0..1, and `x`,
// each pixel's output column.
struct Group {
    lanes::KernelFloats u, v, r, g, b, a, x;
};

namespace groups {

using Floats = lanes::KernelFloats;
using Ints = lanes::KernelInts;
using lanes::kLanes;

// All alphas 255: the common case of a photo, unpacked and packed without division.
ZORVANE_ALWAYS_INLINE bool Opaque(Ints pixels)
{
    return lanes::All(lanes::GreaterEqual(lanes::BitCast<lanes::KernelWords>(pixels), 0xFF000000u));
}

// Packed premultiplied pixels to straight colour lanes.
ZORVANE_ALWAYS_INLINE void Unpack(Ints p, bool opaque, Group& g)
{
    g.a = lanes::ToFloats((p >> 24) & 0xFF);
    const Floats inv =
        opaque ? lanes::Splat(1.0f / 255.0f) : lanes::Select(lanes::Greater(g.a, 0.0f), 1.0f / g.a, Floats{});
    g.r = lanes::ToFloats(p & 0xFF) * inv;
    g.g = lanes::ToFloats((p >> 8) & 0xFF) * inv;
    g.b = lanes::ToFloats((p >> 16) & 0xFF) * inv;
    g.a *= 1.0f / 255.0f;
}

// Straight colour lanes back to packed premultiplied pixels of the alphas `p` had; out of
// range values (and not-a-number) are clamped.
ZORVANE_ALWAYS_INLINE Ints Pack(const Group& g, Ints p, bool opaque)
{
    const Floats half = lanes::Splat(0.5f);
    if (opaque) {
        const auto channel = [&](Floats c)
                                 ZORVANE_LAMBDA_INLINE { return lanes::ToInts(lanes::Clamp01(c) * 255.0f + half); };
        return channel(g.r) | channel(g.g) << 8 | channel(g.b) << 16 | (p & lanes::Lanes<Ints>(-16777216));
    }
    const Ints alpha = (p >> 24) & 0xFF;
    const Floats a = lanes::ToFloats(alpha);
    const auto channel = [&](Floats c) ZORVANE_LAMBDA_INLINE {
        const Ints v = lanes::ToInts(lanes::Clamp01(c) * a + half);
        return lanes::Min(v, alpha);
    };
    return channel(g.r) | channel(g.g) << 8 | channel(g.b) << 16 | alpha << 24;
}

// One group of eight from pixel i. At the span's end it may hold fewer pixels: their lanes
// are copied to and from arrays padded with zeros, so that a whole group's lanes go straight
// between the span and registers.
template <bool kShade, class Fn>
ZORVANE_ALWAYS_INLINE void RunGroup(KernelSpan& s, int i, Fn& fn)
{
    const int n = std::min(kLanes, s.count - i);
    const float* u = s.u + i;
    const float* v = s.v + i;
    uint32_t* pixels = kShade ? s.pixels + i : nullptr; // a warp's span may have no pixels yet
    float partU[kLanes], partV[kLanes];
    uint32_t partPixels[kLanes];
    if (n < kLanes) {
        const auto part = [n](auto* to, const auto* from) ZORVANE_LAMBDA_INLINE {
            std::fill_n(to, kLanes, 0);
            std::copy_n(from, n, to);
        };
        part(partU, u), part(partV, v), u = partU, v = partV;
        if constexpr (kShade) part(partPixels, pixels), pixels = partPixels;
    }
    Group g{lanes::Load<Floats>(u), lanes::Load<Floats>(v), {}, {}, {}, {}, lanes::Ramp(static_cast<float>(s.x + i))};
    if constexpr (kShade) {
        const Ints packed = lanes::Load<Ints>(pixels);
        // A short group's padding is never opaque, but what the opaque path makes of it is not stored.
        const bool opaque = s.opaque || Opaque(packed);
        Unpack(packed, opaque, g);
        fn(g);
        lanes::Store(pixels, Pack(g, packed, opaque));
        if (n < kLanes) std::copy_n(partPixels, n, s.pixels + i);
    } else {
        fn(g);
        if (n == kLanes) lanes::Store(s.u + i, g.u), lanes::Store(s.v + i, g.v);
        else {
            lanes::Store(partU, g.u), lanes::Store(partV, g.v);
            std::copy_n(partU, n, s.u + i), std::copy_n(partV, n, s.v + i);
        }
    }
}

// The kernel's body is called from one place only, so the compiler inlines it into the loop.
template <bool kShade, class Fn>
ZORVANE_ALWAYS_INLINE void ForEachGroup(KernelSpan& s, Fn fn)
{
    // Two groups a step, so the scheduler can interleave one group's chain of maths with the next's.
#pragma GCC unroll 2
    for (int i = 0; i < s.count; i += kLanes) RunGroup<kShade>(s, i, fn);
}

} // namespace groups

// Shade kernels change r, g and b of each group (alpha stays); warp kernels change u and v.
template <class Fn>
ZORVANE_ALWAYS_INLINE void ShadeGroups(KernelSpan& s, Fn fn)
{
    groups::ForEachGroup<true>(s, fn);
}
template <class Fn>
ZORVANE_ALWAYS_INLINE void WarpGroups(KernelSpan& s, Fn fn)
{
    groups::ForEachGroup<false>(s, fn);
}

} // namespace zorvane::platform
