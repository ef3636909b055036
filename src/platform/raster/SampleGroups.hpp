#pragma once

#include "platform/raster/Lanes.hpp"
#include "platform/raster/Sampler.hpp"

#include <cstdint>
#include <cstring>

// Groups of eight samples in lanes, each exactly as Sampler gives it one at a time. The
// lanes are either kind, I the signed ones (lanes::Ints or lanes::KernelInts) and W the
// unsigned ones that go with them.
namespace zorvane::platform {

template <class I>
ZORVANE_ALWAYS_INLINE I ClampLanes(I v, int32_t lo, int32_t hi)
{
    return lanes::Min(lanes::Max(v, lo), hi);
}

// Eight packed samples along a blended source line (see BlendedLine) at 16.16 coordinates fu:
// each the two texels it falls between, mixed as pixel::LerpWide mixes them. Handed back in
// lanes, not through memory: a whole-group load of two half-group stores would stall.
template <class I, class W = lanes::WordsOf<I>>
ZORVANE_ALWAYS_INLINE W SampleLineGroup(const Sampler& sampler, const uint16_t* line, I fu)
{
    using Wide = uint16_t __attribute__((vector_size(32)));
    using Narrow = uint8_t __attribute__((vector_size(16)));
    const I cu = ClampLanes(fu, 0, sampler.maxU);
    const I offsets = (cu >> 16) * 4; // the last texel is repeated past the end: at + 4 always exists
    int32_t at[lanes::kLanes];
    lanes::Store(at, offsets);
    const auto texels = [&](int first, int next) ZORVANE_LAMBDA_INLINE {
#if ZORVANE_LANES_IN_HALVES
        const auto two = [&](int k) ZORVANE_LAMBDA_INLINE {
            return lanes::LoadPair(line + at[k] + next, line + at[k + 1] + next);
        };
        return lanes::halves::Join<Wide>(two(first), two(first + 2));
#else
        using Quads = uint64_t __attribute__((vector_size(32))); // four widened texels
        const auto one = [&](int k) ZORVANE_LAMBDA_INLINE {
            uint64_t texel;
            std::memcpy(&texel, line + at[k] + next, sizeof texel);
            return texel;
        };
        return reinterpret_cast<Wide>(Quads{one(first), one(first + 1), one(first + 2), one(first + 3)});
#endif
    };
    const auto half = [&](int first, Wide fk) ZORVANE_LAMBDA_INLINE {
        const Wide mixed = (texels(first, 0) * (256 - fk) + texels(first, 4) * fk + 128) >> 8;
        return __builtin_convertvector(mixed, Narrow);
    };
#if ZORVANE_LANES_IN_HALVES
    // Pixel k's fraction in both 16-bit halves of lane k, spread to its texel's four lanes by
    // shuffles of four lanes.
    using Four = int32_t __attribute__((vector_size(16)));
    const I f = (cu >> 8 & 0xFF) * 0x10001;
    const Four f0 = lanes::halves::Low(f), f1 = lanes::halves::High(f);
    const auto spread = [](Four p) ZORVANE_LAMBDA_INLINE {
        return lanes::halves::Join<Wide>(__builtin_shufflevector(p, p, 0, 0, 1, 1),
                                         __builtin_shufflevector(p, p, 2, 2, 3, 3));
    };
    return lanes::halves::Join<W>(half(0, spread(f0)), half(4, spread(f1)));
#else
    const Wide f = reinterpret_cast<Wide>(cu >> 8 & 0xFF); // pixel k's fraction in lane 2k
    const Narrow low = half(0, __builtin_shufflevector(f, f, 0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6));
    const Narrow high =
        half(4, __builtin_shufflevector(f, f, 8, 8, 8, 8, 10, 10, 10, 10, 12, 12, 12, 12, 14, 14, 14, 14));
    return reinterpret_cast<lanes::Words>(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                                  26, 27, 28, 29, 30, 31));
#endif
}

// Eight samples along a blended line from 16.16 coordinate fu on, du apart. A texel apart
// and all on the line (art at its own size, moved by a fraction of a pixel), they share one
// fraction and their texels lie side by side: read as two runs of eight, not one by one.
ZORVANE_ALWAYS_INLINE lanes::Words SampleLineRun(const Sampler& sampler, const uint16_t* line, int32_t fu, int32_t du)
{
    if (du != 1 << 16 || fu < 0 || fu > sampler.maxU + 0xFFFF - 7 * (1 << 16))
        return SampleLineGroup(sampler, line, lanes::SplatInt(fu) + lanes::Ints{0, 1, 2, 3, 4, 5, 6, 7} * du);
    using Texels = uint16_t __attribute__((vector_size(64))); // eight widened texels
    using Bytes = uint8_t __attribute__((vector_size(32)));
    const uint16_t* p = line + (fu >> 16) * 4;
    Texels left, right;
    std::memcpy(&left, p, sizeof left);
    std::memcpy(&right, p + 4, sizeof right);
    const auto f = static_cast<uint16_t>((fu >> 8) & 0xFF);
    const Texels mixed = (left * static_cast<uint16_t>(256 - f) + right * f + 128) >> 8;
    return reinterpret_cast<lanes::Words>(__builtin_convertvector(mixed, Bytes));
}

// (a * wa + b * wb + c * wc + d * wd + 128) / 256 channel by channel, the weights summing to
// 256: red and blue in one 16-bit lane each, then green and alpha, eight pixels at a time.
template <class W>
ZORVANE_ALWAYS_INLINE W Weighted(W a, W b, W c, W d, W wa, W wb, W wc, W wd)
{
    constexpr uint32_t kPair = 0x00FF00FFu, kHalf = 0x00800080u;
    const W rb = (a & kPair) * wa + (b & kPair) * wb + (c & kPair) * wc + (d & kPair) * wd + kHalf;
    const W ga = (a >> 8 & kPair) * wa + (b >> 8 & kPair) * wb + (c >> 8 & kPair) * wc + (d >> 8 & kPair) * wd + kHalf;
    return (rb >> 8 & kPair) | (ga & ~kPair);
}

// Eight bilinear samples at 16.16 coordinates (u, v) of texels a, b over c, d, with the
// weights pixel::Bilinear gives them.
template <class W, class I>
ZORVANE_ALWAYS_INLINE void BilinearOf(W a, W b, W c, W d, I u, I v, uint32_t* out)
{
    const W x = lanes::BitCast<W>(u >> 8 & 0xFF), y = lanes::BitCast<W>(v >> 8 & 0xFF);
    const W w11 = (x * y + 128) >> 8, w10 = x - w11, w01 = y - w11, w00 = 256 + w11 - x - y;
    lanes::Store(out, Weighted(a, b, c, d, w00, w10, w01, w11));
}

// Eight bilinear samples at 16.16 coordinates (u, v) from the texels at byte offsets `at`
// and their right and lower neighbours, `right[k]` and `down[k]` bytes on.
template <class I>
ZORVANE_ALWAYS_INLINE void Bilinear(const uint8_t* t, const int32_t (&at)[lanes::kLanes],
                                    const int32_t (&right)[lanes::kLanes], const int32_t (&down)[lanes::kLanes], I u,
                                    I v, uint32_t* out)
{
    using W = lanes::WordsOf<I>;
    const auto texels = [&](int dx, int dy) ZORVANE_LAMBDA_INLINE {
        return lanes::Gather<W>([&](int k) ZORVANE_LAMBDA_INLINE {
            return pixel::Load(t + at[k] + (dx ? right[k] : 0) + (dy ? down[k] : 0));
        });
    };
    const W a = texels(0, 0), b = texels(1, 0), c = texels(0, 1), d = texels(1, 1);
    BilinearOf(a, b, c, d, u, v, out);
}

template <class I>
ZORVANE_ALWAYS_INLINE void Spill(I v, int32_t (&out)[lanes::kLanes])
{
    lanes::Store(out, v);
}

// As Bilinear, for texels whose right and lower neighbours all exist: each texel and its right
// neighbour read as one 64-bit word, half the loads, then split by in-lane shuffles.
template <class I>
ZORVANE_ALWAYS_INLINE void BilinearInside(const uint8_t* t, const int32_t (&at)[lanes::kLanes], int stride, I u, I v,
                                          uint32_t* out)
{
    using W = lanes::WordsOf<I>;
    const auto row = [&](int dy, W& left, W& right) ZORVANE_LAMBDA_INLINE {
#if ZORVANE_LANES_IN_HALVES
        using Four = uint32_t __attribute__((vector_size(16)));
        const auto four = [&](int k) ZORVANE_LAMBDA_INLINE {
            return reinterpret_cast<Four>(lanes::LoadPair(t + at[k] + dy, t + at[k + 1] + dy));
        };
        const Four p01 = four(0), p23 = four(2), p45 = four(4), p67 = four(6);
        left = lanes::halves::Join<W>(__builtin_shufflevector(p01, p23, 0, 2, 4, 6),
                                      __builtin_shufflevector(p45, p67, 0, 2, 4, 6));
        right = lanes::halves::Join<W>(__builtin_shufflevector(p01, p23, 1, 3, 5, 7),
                                       __builtin_shufflevector(p45, p67, 1, 3, 5, 7));
#else
        using Quads = uint64_t __attribute__((vector_size(32)));
        const auto pair = [&](int k) ZORVANE_LAMBDA_INLINE {
            uint64_t texels;
            std::memcpy(&texels, t + at[k] + dy, sizeof texels);
            return texels;
        };
        // Pixels 0 1 4 5 and 2 3 6 7, so that picking within each half puts them back in order.
        const lanes::Words low = reinterpret_cast<lanes::Words>(Quads{pair(0), pair(1), pair(4), pair(5)});
        const lanes::Words high = reinterpret_cast<lanes::Words>(Quads{pair(2), pair(3), pair(6), pair(7)});
        left = __builtin_shufflevector(low, high, 0, 2, 8, 10, 4, 6, 12, 14);
        right = __builtin_shufflevector(low, high, 1, 3, 9, 11, 5, 7, 13, 15);
#endif
    };
    W a, b, c, d;
    row(0, a, b), row(stride, c, d);
    BilinearOf(a, b, c, d, u, v, out);
}

// Eight bilinear samples at 16.16 coordinates, exactly as Sampler::At gives them: clamped to
// the edge texels, which repeat outward. Groups whose texels all exist, nearly all of them,
// skip the clamping.
template <class I>
ZORVANE_ALWAYS_INLINE void SampleGroup(const Sampler& sampler, I fu, I fv, uint32_t* out)
{
    int32_t at[lanes::kLanes], right[lanes::kLanes], down[lanes::kLanes];
    using lanes::GreaterEqual, lanes::Less;
    if (lanes::All(GreaterEqual(fu, 0) & Less(fu, sampler.maxU) & GreaterEqual(fv, 0) & Less(fv, sampler.maxV))) {
        Spill((fv >> 16) * sampler.stride + (fu >> 16) * 4, at);
        return BilinearInside(sampler.texels, at, sampler.stride, fu, fv, out);
    }
    const I cu = ClampLanes(fu, 0, sampler.maxU), cv = ClampLanes(fv, 0, sampler.maxV);
    const I ix = cu >> 16, iy = cv >> 16;
    Spill(iy * sampler.stride + ix * 4, at);
    Spill(Less(ix, sampler.lastX) & 4, right), Spill(Less(iy, sampler.lastY) & sampler.stride, down);
    Bilinear(sampler.texels, at, right, down, cu, cv, out);
}

} // namespace zorvane::platform
