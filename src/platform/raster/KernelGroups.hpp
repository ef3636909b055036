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
    lanes::Floats u, v, r, g, b, a, x;
};

namespace groups {

using lanes::Floats;
using lanes::Ints;
using lanes::kLanes;

// The first `count` lanes of a group, from or to an array of T; loads leave the rest zero.
template <class Vector, class T>
ZORVANE_ALWAYS_INLINE Vector LoadPart(const T* p, int count)
{
    Vector v{};
    if (count == kLanes) std::memcpy(&v, p, sizeof v);
    else std::memcpy(&v, p, static_cast<size_t>(count) * sizeof(T));
    return v;
}
template <class Vector, class T>
ZORVANE_ALWAYS_INLINE void StorePart(T* p, Vector v, int count)
{
    if (count == kLanes) std::memcpy(p, &v, sizeof v);
    else std::memcpy(p, &v, static_cast<size_t>(count) * sizeof(T));
}

// All alphas 255: the common case of a photo, unpacked and packed without division.
ZORVANE_ALWAYS_INLINE bool Opaque(Ints pixels)
{
    return lanes::All(lanes::GreaterEqual(reinterpret_cast<lanes::Words>(pixels), 0xFF000000u));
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
        return channel(g.r) | channel(g.g) << 8 | channel(g.b) << 16 | (p & lanes::SplatInt(-16777216));
    }
    const Ints alpha = (p >> 24) & 0xFF;
    const Floats a = lanes::ToFloats(alpha);
    const auto channel = [&](Floats c) ZORVANE_LAMBDA_INLINE {
        const Ints v = lanes::ToInts(lanes::Clamp01(c) * a + half);
        return lanes::Min(v, alpha);
    };
    return channel(g.r) | channel(g.g) << 8 | channel(g.b) << 16 | alpha << 24;
}

// One group of eight from pixel i; at the span's end it may hold fewer pixels, whose lanes
// are padded and not stored.
template <bool kShade, class Fn>
ZORVANE_ALWAYS_INLINE void RunGroup(KernelSpan& s, int i, Fn& fn)
{
    const int n = std::min(kLanes, s.count - i);
    Group g{LoadPart<Floats>(s.u + i, n),
            LoadPart<Floats>(s.v + i, n),
            {},
            {},
            {},
            {},
            lanes::Ramp(static_cast<float>(s.x + i))};
    if constexpr (kShade) {
        const Ints pixels = LoadPart<Ints>(s.pixels + i, n);
        // A short group's padding is never opaque, but what the opaque path makes of it is not stored.
        const bool opaque = s.opaque || Opaque(pixels);
        Unpack(pixels, opaque, g);
        fn(g);
        StorePart(s.pixels + i, Pack(g, pixels, opaque), n);
    } else {
        fn(g);
        StorePart(s.u + i, g.u, n), StorePart(s.v + i, g.v, n);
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
