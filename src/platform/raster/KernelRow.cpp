#include "platform/raster/KeptLayers.hpp"
#include "platform/raster/Lanes.hpp"
#include "platform/raster/PixelOps.hpp"
#include "platform/raster/RowDrawing.hpp"
#include "platform/raster/SampleGroups.hpp"
#include "platform/raster/Sampler.hpp"
#include "platform/raster/SpanBlend.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

// The kernel path works on eight pixels at a time in float lanes.
namespace zorvane::platform {
namespace {

using Floats = lanes::KernelFloats;
using Ints = lanes::KernelInts;
using lanes::kLanes;
using lanes::ToInts;

ZORVANE_ALWAYS_INLINE int Wrap(int i, int n)
{
    return i < 0 ? i + n : i >= n ? i - n : i;
}

// Wraps into [0, size]; whatever a kernel hands back (huge, infinite, not a number) lands inside.
ZORVANE_ALWAYS_INLINE float WrapCoordinate(float c, float size)
{
    if (!std::isfinite(c)) return 0.0f;
    return std::clamp(c - std::floor(c / size) * size, 0.0f, size);
}

ZORVANE_ALWAYS_INLINE uint32_t SampleRepeated(const PreparedDraw& d, float u, float v)
{
    u = WrapCoordinate(u, static_cast<float>(d.width));
    v = WrapCoordinate(v, static_cast<float>(d.height));
    const float fu = u - 0.5f, fv = v - 0.5f, flu = std::floor(fu), flv = std::floor(fv);
    const int x0 = Wrap(static_cast<int>(flu), d.width), x1 = Wrap(x0 + 1, d.width);
    const int y0 = Wrap(static_cast<int>(flv), d.height), y1 = Wrap(y0 + 1, d.height);
    const auto fx = std::min(255u, static_cast<uint32_t>((fu - flu) * 256.0f));
    const auto fy = std::min(255u, static_cast<uint32_t>((fv - flv) * 256.0f));
    const uint8_t* r0 = d.texels + static_cast<size_t>(y0) * d.stride;
    const uint8_t* r1 = d.texels + static_cast<size_t>(y1) * d.stride;
    return pixel::Bilinear(pixel::Load(r0 + x0 * 4), pixel::Load(r0 + x1 * 4), pixel::Load(r1 + x0 * 4),
                           pixel::Load(r1 + x1 * 4), fx, fy);
}

// `count` samples a group at a time, sample() handing back the next; the last group may be
// short, and `out` may be the frame's row.
template <class Sample>
ZORVANE_ALWAYS_INLINE void StoreGroups(uint32_t* out, int count, Sample&& sample)
{
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) lanes::Store(out + i, sample(i));
    if (i == count) return;
    uint32_t last[kLanes];
    lanes::Store(last, sample(i));
    std::memcpy(out + i, last, static_cast<size_t>(count - i) * 4);
}

// An unwarped row of an unrotated draw reads one source line: blended once, then a group of
// samples at a time along it, as the plain path samples.
ZORVANE_ALWAYS_INLINE void SampleRow(const PreparedDraw& d, const RowSpan& span, int count, uint32_t* out,
                                     SpanScratch& scratch)
{
    const int32_t fu = ToFixed(span.u), du = ToFixed(span.du + 0.5), last = fu + du * (count - 1);
    const uint16_t* line = BlendedLine(d, std::min(fu, last), std::max(fu, last), ToFixed(span.v), scratch);
    const Sampler sampler(d);
    Ints at = lanes::Lanes<Ints>(fu) + Ints{0, 1, 2, 3, 4, 5, 6, 7} * du;
    const Ints step = lanes::Lanes<Ints>(du * kLanes);
    StoreGroups(out, count, [&](int) ZORVANE_LAMBDA_INLINE {
        const auto samples = SampleLineGroup(sampler, line, at);
        at += step;
        return samples;
    });
}

// The 16.16 texel coordinates of the lanes of c (0..1 across `size` texels); whatever a
// kernel hands back (huge, infinite, not a number) lands far outside but finite.
ZORVANE_ALWAYS_INLINE Ints ToTexels(const float* c, int size)
{
    const Floats limit = lanes::Lanes<Floats>(1e9f);
    Floats v = lanes::Load<Floats>(c) * (static_cast<float>(size) * 65536.0f) - 32768.0f;
    v = lanes::Max(v, -limit); // not-a-number too
    return ToInts(lanes::Min(v, limit));
}

// Whether a warp left the whole span on one v, as warps that keep rows (a sway along u, a
// scroll, blocks) do for an unrotated draw: it then reads one source line too.
ZORVANE_ALWAYS_INLINE bool OneV(const KernelSpan& s)
{
    const Floats first = lanes::Lanes<Floats>(s.v[0]);
    int i = 0;
    for (; i + kLanes <= s.count; i += kLanes)
        if (!lanes::All(lanes::Equal(lanes::Load<Floats>(s.v + i), first))) return false;
    for (; i < s.count; ++i)
        if (s.v[i] != s.v[0]) return false;
    return s.count > 0;
}

ZORVANE_ALWAYS_INLINE void SampleOneV(const PreparedDraw& d, const KernelSpan& s, int padded, uint32_t* out,
                                      SpanScratch& scratch)
{
    int32_t* fu = scratch.fu.data();
    Ints low = lanes::Lanes<Ints>(INT32_MAX), high = lanes::Lanes<Ints>(INT32_MIN);
    for (int i = 0; i < padded; i += kLanes) {
        const Ints u = ToTexels(s.u + i, d.width);
        lanes::Store(fu + i, u);
        // Lanes past the span count for the range too: harmless, they are near its end.
        low = lanes::Min(u, low), high = lanes::Max(u, high);
    }
    int32_t lows[kLanes], highs[kLanes];
    Spill(low, lows), Spill(high, highs);
    const int32_t fv = ToTexels(s.v, d.height)[0];
    const uint16_t* line =
        BlendedLine(d, *std::min_element(lows, lows + kLanes), *std::max_element(highs, highs + kLanes), fv, scratch);
    const Sampler sampler(d);
    StoreGroups(out, s.count,
                [&](int i) ZORVANE_LAMBDA_INLINE { return SampleLineGroup(sampler, line, lanes::Load<Ints>(fu + i)); });
}

// Samples at the lanes' coordinates, converted to 16.16 a group at a time.
ZORVANE_ALWAYS_INLINE void SampleLanes(const PreparedDraw& d, const KernelSpan& s, int padded, bool repeat,
                                       uint32_t* out, SpanScratch& scratch)
{
    if (repeat) {
        for (int i = 0; i < s.count; ++i) out[i] = SampleRepeated(d, s.u[i] * d.width, s.v[i] * d.height);
        return;
    }
    const Sampler sampler(d);
    int32_t* fu = scratch.fu.data();
    int32_t* fv = scratch.fv.data();
    for (int i = 0; i < padded; i += kLanes) {
        const Ints u = ToTexels(s.u + i, d.width), v = ToTexels(s.v + i, d.height);
        lanes::Store(fu + i, u);
        lanes::Store(fv + i, v);
    }
    int i = 0;
    for (; i + kLanes <= s.count; i += kLanes)
        SampleGroup(sampler, lanes::Load<Ints>(fu + i), lanes::Load<Ints>(fv + i), out + i);
    for (; i < s.count; ++i) out[i] = sampler.At(fu[i], fv[i]);
}

ZORVANE_ALWAYS_INLINE bool AllOpaque(const uint32_t* group)
{
    uint64_t pairs[kLanes / 2];
    std::memcpy(pairs, group, sizeof pairs);
    uint64_t all = pairs[0];
    for (int k = 1; k < kLanes / 2; ++k) all &= pairs[k];
    return (all & (all >> 32)) >> 24 == 255;
}

// The pixels of a span wholly inside the sprite, [first, last): coverage 1 there.
struct Interior {
    int first, last;
};
ZORVANE_ALWAYS_INLINE Interior InteriorOf(const RowSpan& span, int count)
{
    if (span.i1 <= span.i0) return {count, count};
    return {span.i0 - span.x0, span.i1 - span.x0};
}

ZORVANE_ALWAYS_INLINE void BlendOne(uint32_t p, bool replace, uint8_t* out)
{
    if (replace || (p >> 24) == 255) pixel::Store(out, p);
    else if (p != 0) pixel::Store(out, pixel::Over(p, pixel::Load(out)));
}

ZORVANE_ALWAYS_INLINE uint32_t Covered(uint32_t p, float coverage)
{
    return coverage < 1.0f ? pixel::Scale(p, static_cast<uint32_t>(coverage * 256.0f + 0.5f)) : p;
}

// Opaque groups, the common case, are stored at once.
ZORVANE_ALWAYS_INLINE void Blend(const uint32_t* in, int count, bool replace, uint8_t* out)
{
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        if (replace || AllOpaque(in + i)) std::memcpy(out + i * 4, in + i, kLanes * 4);
        else
            for (int k = i; k < i + kLanes; ++k) BlendOne(in[k], replace, out + k * 4);
    }
    for (; i < count; ++i) BlendOne(in[i], replace, out + i * 4);
}

// Texture coordinates of the span, and coverage at its edges (inside it is 1 and not read).
ZORVANE_ALWAYS_INLINE void Coordinates(const PreparedDraw& d, const RowSpan& span, KernelSpan& s, int padded,
                                       float* coverage)
{
    const auto u0 = static_cast<float>(span.u / d.width), du = static_cast<float>(span.du / d.width);
    const auto v0 = static_cast<float>(span.v / d.height), dv = static_cast<float>(span.dv / d.height);
    for (int i = 0; i < padded; i += kLanes) {
        const Floats k = lanes::Ramp(static_cast<float>(i));
        lanes::Store(s.u + i, u0 + du * k);
        lanes::Store(s.v + i, v0 + dv * k);
    }
    for (int i = 0; i < s.count; ++i) {
        if (span.x0 + i == span.i0 && span.i1 > span.i0) i = span.i1 - span.x0;
        if (i < s.count) coverage[i] = Coverage(d, span.u + span.du * i, span.v + span.dv * i);
    }
}

// The kernel's pixels, packed premultiplied, tinted and blended as the plain path does, edge
// pixels scaled by their coverage first.
ZORVANE_ALWAYS_INLINE void BlendPacked(const PreparedDraw& d, const RowSpan& span, uint32_t* texels, int count,
                                       const float* coverage, uint8_t* out)
{
    const Interior interior = InteriorOf(span, count);
    const auto scale = [&](int from, int to) ZORVANE_LAMBDA_INLINE {
        for (int i = from; i < to; ++i) texels[i] = Covered(texels[i], coverage[i]);
    };
    scale(0, interior.first), scale(interior.last, count);
    const uint32_t t[5] = {d.tint[0], d.tint[1], d.tint[2], d.tint[3], d.solid};
    const auto* in = reinterpret_cast<const uint8_t*>(texels);
    const auto blend = [&]<bool kReplace>() ZORVANE_LAMBDA_INLINE {
        switch (d.tintKind) {
        case PreparedDraw::Tint::None: return Blend(texels, count, kReplace, out);
        case PreparedDraw::Tint::Uniform:
            return pixel::BlendSpan<pixel::SpanTint::Uniform, kReplace>(in, count, t, out);
        case PreparedDraw::Tint::Full: return pixel::BlendSpan<pixel::SpanTint::Full, kReplace>(in, count, t, out);
        case PreparedDraw::Tint::Mask: return pixel::BlendSpan<pixel::SpanTint::Mask, kReplace>(in, count, t, out);
        }
    };
    if (d.command->blend == BlendMode::Replace) blend.template operator()<true>();
    else blend.template operator()<false>();
}

// Samples of an opaque untinted source stay opaque through the kernel: inside the sprite they
// replace the frame's pixels, so they are sampled and shaded in the frame's row. The few
// pixels at the span's edges are kept first and blended under their kernel pixel after.
constexpr int kKeptEdge = 32;
struct KeptEdges {
    Interior interior;
    uint32_t pixels[kKeptEdge];
};

ZORVANE_ALWAYS_INLINE bool KeepEdges(const PreparedDraw& d, const RowSpan& span, int count, const uint8_t* out,
                                     KeptEdges& kept)
{
    const Interior in = kept.interior = InteriorOf(span, count);
    if (!d.texels || d.tintKind != PreparedDraw::Tint::None || !d.command->source.opaque ||
        in.first + (count - in.last) > kKeptEdge)
        return false;
    for (int i = 0; i < in.first; ++i) kept.pixels[i] = pixel::Load(out + i * 4);
    for (int i = in.last; i < count; ++i) kept.pixels[in.first + i - in.last] = pixel::Load(out + i * 4);
    return true;
}

ZORVANE_ALWAYS_INLINE void BlendKeptEdges(const PreparedDraw& d, const KeptEdges& kept, int count,
                                          const float* coverage, uint8_t* out)
{
    const bool replace = d.command->blend == BlendMode::Replace;
    const auto blend = [&](int i, uint32_t under) ZORVANE_LAMBDA_INLINE {
        const uint32_t p = Covered(pixel::Load(out + i * 4), coverage[i]);
        pixel::Store(out + i * 4, under);
        BlendOne(p, replace, out + i * 4);
    };
    const Interior in = kept.interior;
    for (int i = 0; i < in.first; ++i) blend(i, kept.pixels[i]);
    for (int i = in.last; i < count; ++i) blend(i, kept.pixels[in.first + i - in.last]);
}

} // namespace

ZORVANE_LANE_CLONES void DrawKernelRow(const PreparedDraw& d, const RowSpan& span, uint8_t* row, int y,
                                       SpanScratch& scratch)
{
    const PixelKernel& kernel = *d.command->kernel;
    KernelSpan s;
    s.count = span.x1 - span.x0;
    s.x = span.x0;
    s.y = y;
    s.textureWidth = d.width;
    s.textureHeight = d.height;
    s.u = scratch.u.data(), s.v = scratch.v.data();
    uint8_t* out = row + span.x0 * 4;
    KeptEdges kept;
    const bool inPlace = KeepEdges(d, span, s.count, out, kept);
    s.pixels = inPlace ? reinterpret_cast<uint32_t*>(out) : scratch.texels.data();
    s.opaque = !d.texels || d.command->source.opaque;
    const int padded = (s.count + kLanes - 1) / kLanes * kLanes;
    Coordinates(d, span, s, padded, scratch.coverage.data());
    if (kernel.warp) kernel.warp(s, kernel.params);
    const ptrdiff_t keptAt = d.kept ? (y - d.kept->y0) * d.kept->stride + span.x0 * 4 : 0;
    if (!d.texels) std::fill_n(s.pixels, s.count, 0xFFFFFFFFu); // a solid draw samples white
    else if (d.kept && d.kept->sampled)
        std::memcpy(s.pixels, d.kept->sampled + keptAt, static_cast<size_t>(s.count) * 4);
    else if (!kernel.warp && !kernel.repeat && span.dv == 0.0) SampleRow(d, span, s.count, s.pixels, scratch);
    else if (kernel.warp && !kernel.repeat && OneV(s)) SampleOneV(d, s, padded, s.pixels, scratch);
    else SampleLanes(d, s, padded, kernel.repeat, s.pixels, scratch);
    if (d.kept && d.kept->fill) std::memcpy(d.kept->fill + keptAt, s.pixels, static_cast<size_t>(s.count) * 4);
    if (kernel.shade) kernel.shade(s, kernel.params);
    if (inPlace) BlendKeptEdges(d, kept, s.count, scratch.coverage.data(), out);
    else BlendPacked(d, span, s.pixels, s.count, scratch.coverage.data(), out);
}

} // namespace zorvane::platform
