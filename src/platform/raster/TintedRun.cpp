#include "platform/raster/RowDrawing.hpp"
#include "platform/raster/SampleGroups.hpp"
#include "platform/raster/SpanBlend.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

// Tinted runs eight pixels at a time, each channel in a 16-bit lane, with the sums that
// pixel::BlendSpan forms two pixels at a time; a line run tints each group as it is sampled.
namespace zorvane::platform {
namespace {

using pixel::SpanTint;
using Channels = uint16_t __attribute__((vector_size(64))); // eight pixels
using Bytes = uint8_t __attribute__((vector_size(32)));

struct GroupTint {
    GroupTint() = default;
    // Each made of one pixel's four lanes repeated: built a lane at a time, the vectors would
    // be read back from memory before those stores reached it, once every run.
    explicit GroupTint(const PreparedDraw& d)
        : factors(
              Repeated(d.tint[0] | uint64_t{d.tint[1]} << 16 | uint64_t{d.tint[2]} << 32 | uint64_t{d.tint[3]} << 48)),
          colour(Repeated(uint64_t{d.solid & 0xFF} | uint64_t{(d.solid >> 8) & 0xFF} << 16 |
                          uint64_t{(d.solid >> 16) & 0xFF} << 32 | uint64_t{d.solid >> 24} << 48))
    {}
    Channels factors{}; // premultiplied, 0..256
    Channels colour{};  // the packed premultiplied tint, widened

private:
    ZORVANE_ALWAYS_INLINE static Channels Repeated(uint64_t lanes)
    {
        using Quads = uint64_t __attribute__((vector_size(32)));
        const Quads half{lanes, lanes, lanes, lanes};
        Channels repeated;
        std::memcpy(&repeated, &half, sizeof half);
        std::memcpy(reinterpret_cast<char*>(&repeated) + sizeof half, &half, sizeof half);
        return repeated;
    }
};

// Spreads each pixel's alpha, the last of its four lanes, over all four, so that one vector
// operation can scale every channel by it.
ZORVANE_ALWAYS_INLINE Channels AlphaLanes(Channels v)
{
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 19, 19, 19, 19, 23, 23,
                                   23, 23, 27, 27, 27, 27, 31, 31, 31, 31);
}

// The first `count` (1 to 8) of eight packed premultiplied samples, tinted, over (or replacing)
// the destination; what the other lanes hold changes nothing.
template <SpanTint kTint, bool kReplace>
ZORVANE_ALWAYS_INLINE void BlendGroup(Bytes in8, int count, const GroupTint& tint, uint8_t* out)
{
    const size_t bytes = static_cast<size_t>(count) * 4;
    Bytes out8{};
    using Quads = uint64_t __attribute__((vector_size(32)));
    const Quads q = reinterpret_cast<Quads>(in8);
    if (!kReplace && (q[0] | q[1] | q[2] | q[3]) == 0) return; // clear samples leave the destination as it is
    if constexpr (!kReplace && kTint == SpanTint::None) {      // opaque samples replace it
        const lanes::Words w = reinterpret_cast<lanes::Words>(in8);
        if (lanes::All(reinterpret_cast<lanes::Ints>(lanes::GreaterEqual(w, 0xFF000000u)))) {
            if (count == 8) std::memcpy(out, &in8, sizeof in8);
            else std::memcpy(out, &in8, bytes);
            return;
        }
    }
#if ZORVANE_LANES_IN_HALVES
    // Two pixels at a time in vectors of 16 bytes, as pixel::BlendSpan mixes them, kept in
    // registers: a whole-group load of pieces just stored would stall.
    using pixel::Pair16, pixel::Pair8;
    using Half = lanes::halves::Half<Bytes>;
    Pair16 factors, colour;
    std::memcpy(&factors, &tint.factors, sizeof factors);
    std::memcpy(&colour, &tint.colour, sizeof colour);
    if constexpr (!kReplace) {
        if (count == 8) std::memcpy(&out8, out, sizeof out8);
        else std::memcpy(&out8, out, bytes);
    }
    const auto pair = [&](Pair8 s8, Pair8 d8) ZORVANE_LAMBDA_INLINE {
        Pair16 s = __builtin_convertvector(s8, Pair16);
        if constexpr (kTint == SpanTint::Mask) {
            const Pair16 a = pixel::AlphaLanes(s);
            s = (colour * (a + (a >> 7)) + 128) >> 8;
        } else if constexpr (kTint != SpanTint::None) {
            s = (s * factors + 128) >> 8;
        }
        if constexpr (!kReplace) {
            const Pair16 x = __builtin_convertvector(d8, Pair16) * (255 - pixel::AlphaLanes(s)) + 128;
            s += (x + (x >> 8)) >> 8;
        }
        return __builtin_convertvector(s, Pair8);
    };
    const auto half = [&](Half s, Half d) ZORVANE_LAMBDA_INLINE {
        const Pair8 first = pair(__builtin_shufflevector(s, s, 0, 1, 2, 3, 4, 5, 6, 7),
                                 __builtin_shufflevector(d, d, 0, 1, 2, 3, 4, 5, 6, 7));
        const Pair8 second = pair(__builtin_shufflevector(s, s, 8, 9, 10, 11, 12, 13, 14, 15),
                                  __builtin_shufflevector(d, d, 8, 9, 10, 11, 12, 13, 14, 15));
        return __builtin_shufflevector(first, second, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    };
    const Bytes result = lanes::halves::Join<Bytes>(half(lanes::halves::Low(in8), lanes::halves::Low(out8)),
                                                    half(lanes::halves::High(in8), lanes::halves::High(out8)));
    if (count == 8) std::memcpy(out, &result, sizeof result);
    else std::memcpy(out, &result, bytes);
#else
    Channels s = __builtin_convertvector(in8, Channels);
    if constexpr (kTint == SpanTint::Mask) {
        // Each alpha spread to its pixel's bytes by a multiply: GCC builds the same lanes
        // shuffled from the widened ones one at a time, through memory.
        const auto alphas = reinterpret_cast<Bytes>((reinterpret_cast<lanes::Words>(in8) >> 24) * 0x01010101u);
        const Channels a = __builtin_convertvector(alphas, Channels);
        s = (tint.colour * (a + (a >> 7)) + 128) >> 8;
    } else if constexpr (kTint != SpanTint::None) {
        s = (s * tint.factors + 128) >> 8;
    }
    if constexpr (!kReplace) {
        if (count == 8) std::memcpy(&out8, out, sizeof out8);
        else std::memcpy(&out8, out, bytes);
        const Channels x = __builtin_convertvector(out8, Channels) * (255 - AlphaLanes(s)) + 128;
        s += (x + (x >> 8)) >> 8;
    }
    const Bytes result = __builtin_convertvector(s, Bytes);
    if (count == 8) std::memcpy(out, &result, sizeof result);
    else std::memcpy(out, &result, bytes);
#endif
}

template <SpanTint kTint, bool kReplace>
ZORVANE_ALWAYS_INLINE void LineRun(const PreparedDraw& d, const uint16_t* line, int32_t fu, int32_t du, int count,
                                   uint8_t* out)
{
    const Sampler sampler(d);
    const GroupTint tint(d);
    for (int i = 0; i < count; i += lanes::kLanes) {
        // Each group's position is worked out from the start of the run, not from the group
        // before. A run of 20 takes groups at 0, 8 and 16, and the last blends 4 pixels though
        // eight were sampled.
        const lanes::Words group = SampleLineRun(sampler, line, fu + du * i, du);
        BlendGroup<kTint, kReplace>(reinterpret_cast<Bytes>(group), std::min(lanes::kLanes, count - i), tint,
                                    out + i * 4);
    }
}

// Up to eight packed samples from memory, the lanes past `count` clear.
ZORVANE_ALWAYS_INLINE Bytes LoadGroup(const uint8_t* in, int count)
{
    // Copying only `count` pixels avoids reading past the end of the samples.
    Bytes in8{};
    if (count == 8) std::memcpy(&in8, in, sizeof in8);
    else std::memcpy(&in8, in, static_cast<size_t>(count) * 4);
    return in8;
}

template <SpanTint kTint, bool kReplace>
ZORVANE_ALWAYS_INLINE void SampleRun(const PreparedDraw& d, const uint8_t* samples, int count, uint8_t* out)
{
    const GroupTint tint(d);
    for (int i = 0; i < count; i += lanes::kLanes) {
        const int n = std::min(lanes::kLanes, count - i);
        BlendGroup<kTint, kReplace>(LoadGroup(samples + i * 4, n), n, tint, out + i * 4);
    }
}

// Calls run.template operator()<tint, replace>() for the draw's tint and blend mode.
template <class Run>
ZORVANE_ALWAYS_INLINE void ForTint(const PreparedDraw& d, Run&& run)
{
    // Turns the draw's run-time tint and blend mode into template arguments, giving each of the
    // eight pairs its own loop.
    const bool replace = d.command->blend == BlendMode::Replace;
    switch (d.tintKind) {
    case PreparedDraw::Tint::Mask:
        return replace ? run.template operator()<SpanTint::Mask, true>()
                       : run.template operator()<SpanTint::Mask, false>();
    case PreparedDraw::Tint::Full:
        return replace ? run.template operator()<SpanTint::Full, true>()
                       : run.template operator()<SpanTint::Full, false>();
    case PreparedDraw::Tint::Uniform:
        return replace ? run.template operator()<SpanTint::Uniform, true>()
                       : run.template operator()<SpanTint::Uniform, false>();
    case PreparedDraw::Tint::None:
        return replace ? run.template operator()<SpanTint::None, true>()
                       : run.template operator()<SpanTint::None, false>();
    }
}

} // namespace

ZORVANE_LANE_CLONES void TintLineRun(const PreparedDraw& d, const uint16_t* line, int32_t fu, int32_t du, int count,
                                     uint8_t* out)
{
    ForTint(d, [&]<SpanTint kTint, bool kReplace>()
                   ZORVANE_LAMBDA_INLINE { LineRun<kTint, kReplace>(d, line, fu, du, count, out); });
}

ZORVANE_LANE_CLONES void SampleSpan(const PreparedDraw& d, const uint16_t* line, int32_t fu, int32_t fv, int32_t du,
                                    int32_t dv, int count, uint8_t* out)
{
    const Sampler sampler(d);
    const lanes::Ints ramp{0, 1, 2, 3, 4, 5, 6, 7};
    uint32_t group[lanes::kLanes];
    for (int i = 0; i < count; i += lanes::kLanes) {
        // With a line, the row is already chosen and fv and dv go unused; without one, every lane
        // gets its own u and v. For the group at i = 8, lane 2 samples at fu + du * 10.
        if (line) lanes::Store(group, SampleLineRun(sampler, line, fu + du * i, du));
        else
            SampleGroup(sampler, lanes::SplatInt(fu + du * i) + ramp * du, lanes::SplatInt(fv + dv * i) + ramp * dv,
                        group);
        // A whole group is sampled into a local array first, so a short last group cannot write
        // past the end of `out`.
        std::memcpy(out + i * 4, group, static_cast<size_t>(std::min(lanes::kLanes, count - i)) * 4);
    }
}

ZORVANE_LANE_CLONES void TintSampleRun(const PreparedDraw& d, int32_t fu, int32_t fv, int32_t du, int32_t dv, int count,
                                       uint8_t* out)
{
    ForTint(d, [&]<SpanTint kTint, bool kReplace>() ZORVANE_LAMBDA_INLINE {
        const Sampler sampler(d);
        const GroupTint tint(d);
        const lanes::Ints ramp{0, 1, 2, 3, 4, 5, 6, 7};
        uint32_t group[lanes::kLanes];
        for (int i = 0; i < count; i += lanes::kLanes) {
            SampleGroup(sampler, lanes::SplatInt(fu + du * i) + ramp * du, lanes::SplatInt(fv + dv * i) + ramp * dv,
                        group);
            BlendGroup<kTint, kReplace>(lanes::Load<Bytes>(group), std::min(lanes::kLanes, count - i), tint,
                                        out + i * 4);
        }
    });
}

ZORVANE_LANE_CLONES void TintRun(const PreparedDraw& d, const uint8_t* samples, int count, uint8_t* out)
{
    ForTint(d, [&]<SpanTint kTint, bool kReplace>()
                   ZORVANE_LAMBDA_INLINE { SampleRun<kTint, kReplace>(d, samples, count, out); });
}

// Eight samples at a time, as BlendGroup blends them, on the kernels' lanes (pairs of halves
// where GCC would keep 32-byte vectors in memory). The even bytes of each pixel (red, blue) and
// the odd ones (green, alpha) go in 16-bit lanes of their own, so nothing is widened or
// narrowed across lanes.
ZORVANE_LANE_CLONES void BlendRun(const uint8_t* samples, int count, uint8_t* out)
{
    using Words = lanes::KernelWords;
    const auto over = [](auto s, auto d) ZORVANE_LAMBDA_INLINE {
        using Wide = typename lanes::halves::VectorOf<uint16_t, sizeof s>::type;
        const Wide source = reinterpret_cast<Wide>(s), destination = reinterpret_cast<Wide>(d);
        const Wide odd = source >> 8;
        Wide alpha;
        if constexpr (sizeof s == 16) alpha = __builtin_shufflevector(odd, odd, 1, 1, 3, 3, 5, 5, 7, 7);
        else alpha = __builtin_shufflevector(odd, odd, 1, 1, 3, 3, 5, 5, 7, 7, 9, 9, 11, 11, 13, 13, 15, 15);
        const auto channel = [&](Wide c, Wide under) ZORVANE_LAMBDA_INLINE {
            const Wide x = under * (255 - alpha) + 128;
            return (c + ((x + (x >> 8)) >> 8)) & 0xFF;
        };
        return reinterpret_cast<decltype(s)>(channel(source & 0xFF, destination & 0xFF) | channel(odd, destination >> 8)
                                                                                              << 8);
    };
    for (int i = 0; i < count; i += lanes::kLanes) {
        __builtin_prefetch(samples + i * 4 + 1024); // kept samples come from far caches, in one stream
        const int n = std::min(lanes::kLanes, count - i);
        const size_t bytes = static_cast<size_t>(n) * 4;
        uint32_t part[lanes::kLanes] = {};
        const uint8_t* in = samples + i * 4;
        if (n < lanes::kLanes) in = static_cast<const uint8_t*>(std::memcpy(part, in, bytes));
        const Words s = lanes::Load<Words>(in);
        if (lanes::All(lanes::Equal(s, 0u))) continue; // clear samples leave the destination as it is
        uint8_t* o = out + i * 4;
        if (lanes::All(lanes::GreaterEqual(s, 0xFF000000u))) { // opaque ones replace it
            std::memcpy(o, in, bytes);
            continue;
        }
        uint32_t under[lanes::kLanes] = {};
        const Words d = n == lanes::kLanes ? lanes::Load<Words>(o) : lanes::Load<Words>(std::memcpy(under, o, bytes));
        const Words result = lanes::Split<Words>(over, s, d);
        if (n == lanes::kLanes) lanes::Store(o, result);
        else lanes::Store(under, result), std::memcpy(o, under, bytes);
    }
}

ZORVANE_LANE_CLONES void SolidRun(uint32_t solid, int count, uint8_t* out)
{
    GroupTint unused{};
    // Adding the scalar to a zero vector copies the packed colour into all eight lanes. An opaque
    // colour then takes BlendGroup's plain copy, and a fully clear one writes nothing.
    const auto group = reinterpret_cast<Bytes>(lanes::Words{} + solid);
    for (int i = 0; i < count; i += lanes::kLanes)
        BlendGroup<SpanTint::None, false>(group, std::min(lanes::kLanes, count - i), unused, out + i * 4);
}

} // namespace zorvane::platform
