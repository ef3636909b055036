#include "platform/video/RgbaToYuv420.hpp"

#include "platform/raster/Lanes.hpp"
#include "platform/raster/PixelConvert.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

// Sixteen pixels of two rows at a time (sixteen luma samples a row, eight of each chroma) in
// lanes: SSE2's or AVX2's 16-bit multiply-adds on x86, eight-lane maths elsewhere. The sums
// are those of the one-pixel formulas, so the result does not depend on the path.
namespace zorvane::platform {
namespace {

// Pairs of halves where GCC would keep 32-byte vectors in memory (see lanes::KernelInts).
using Ints = lanes::KernelInts;
using Words = lanes::KernelWords;
using Bytes = uint8_t __attribute__((vector_size(8)));

// BT.709 (Kr 0.2126, Kb 0.0722) scaled to 219 levels of luma and 224 of chroma, in 1/65536.
// Each row sums to 219/255 x 65536 for luma and to 0 for chroma, so greys stay grey.
constexpr int kYr = 11966, kYg = 40254, kYb = 4064;
constexpr int kUr = -6596, kUg = -22189, kUb = 28785;
constexpr int kVr = 28784, kVg = -26145, kVb = -2639;
constexpr int kLumaBias = (16 << 16) + (1 << 15);
constexpr int kChromaBias = (128 << 18) + (1 << 17); // the 2x2 sums carry two more bits
constexpr int kGroup = 16;

ZORVANE_ALWAYS_INLINE uint8_t Luma(const uint8_t* p)
{
    return static_cast<uint8_t>((kYr * p[0] + kYg * p[1] + kYb * p[2] + kLumaBias) >> 16);
}

// One U and V sample of the 2x2 block at a (top row) and b (bottom row).
ZORVANE_ALWAYS_INLINE void Chroma(const uint8_t* a, const uint8_t* b, uint8_t* u, uint8_t* v)
{
    const int r = a[0] + a[4] + b[0] + b[4];
    const int g = a[1] + a[5] + b[1] + b[5];
    const int bl = a[2] + a[6] + b[2] + b[6];
    *u = static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + kChromaBias) >> 18);
    *v = static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + kChromaBias) >> 18);
}

ZORVANE_ALWAYS_INLINE bool Opaque(const uint8_t* top, const uint8_t* bottom)
{
    const Words all = lanes::Load<Words>(top) & lanes::Load<Words>(top + 32) & lanes::Load<Words>(bottom) &
                      lanes::Load<Words>(bottom + 32);
    return lanes::All(lanes::Equal(lanes::BitCast<Ints>(all >> 24), 0xFF));
}

#if defined(__SSE2__)
// x86 has no 32-bit lane multiply before SSE4.1: the sums on SSE2's pairwise 16-bit
// multiply-adds instead, four pixels a register, as the AVX2 path below forms them.
ZORVANE_ALWAYS_INLINE __m128i Pairs4(__m128i words, int r, int g, int b)
{
    return _mm_madd_epi16(words,
                          _mm_setr_epi16(static_cast<int16_t>(r), static_cast<int16_t>(g), static_cast<int16_t>(b), 0,
                                         static_cast<int16_t>(r), static_cast<int16_t>(g), static_cast<int16_t>(b), 0));
}

// Lanes 0 + 1 and 2 + 3 of a, then of b.
ZORVANE_ALWAYS_INLINE __m128i AddPairs(__m128i a, __m128i b)
{
    const __m128 fa = _mm_castsi128_ps(a), fb = _mm_castsi128_ps(b);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Sixteen pixels' luma bytes, on the halved coefficients (all three are even).
ZORVANE_ALWAYS_INLINE void StoreLuma16(const uint8_t* pixels, uint8_t* y)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i luma[4];
    for (int k = 0; k < 4; ++k) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16 * k));
        const __m128i sums = AddPairs(Pairs4(_mm_unpacklo_epi8(p, zero), kYr / 2, kYg / 2, kYb / 2),
                                      Pairs4(_mm_unpackhi_epi8(p, zero), kYr / 2, kYg / 2, kYb / 2));
        luma[k] = _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(kLumaBias / 2)), 15);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y),
                     _mm_packus_epi16(_mm_packs_epi32(luma[0], luma[1]), _mm_packs_epi32(luma[2], luma[3])));
}

// One chroma plane's eight samples from the 2x2 blocks' sums, a block's two columns each.
ZORVANE_ALWAYS_INLINE void StoreChroma8(const __m128i (&blocks)[8], int r, int g, int b, uint8_t* out)
{
    __m128i samples[2];
    for (int h = 0; h < 2; ++h) {
        const __m128i* q = blocks + 4 * h;
        const __m128i sums = AddPairs(AddPairs(Pairs4(q[0], r, g, b), Pairs4(q[1], r, g, b)),
                                      AddPairs(Pairs4(q[2], r, g, b), Pairs4(q[3], r, g, b)));
        samples[h] = _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(kChromaBias)), 18);
    }
    const __m128i words = _mm_packs_epi32(samples[0], samples[1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

ZORVANE_ALWAYS_INLINE void GroupSse2(const uint8_t* top, const uint8_t* bottom, uint8_t* y0, uint8_t* y1, uint8_t* u,
                                     uint8_t* v)
{
    StoreLuma16(top, y0), StoreLuma16(bottom, y1);
    const __m128i zero = _mm_setzero_si128();
    __m128i blocks[8]; // the two rows' channels added, as 16-bit words of two pixels each
    for (int k = 0; k < 4; ++k) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16 * k));
        blocks[2 * k] = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        blocks[2 * k + 1] = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
    }
    StoreChroma8(blocks, kUr, kUg, kUb, u);
    StoreChroma8(blocks, kVr, kVg, kVb, v);
}
#else
ZORVANE_ALWAYS_INLINE Ints Channel(Words p, int shift)
{
    return lanes::BitCast<Ints>(p >> shift & 0xFF);
}

// The values are samples, 16 to 240: narrowing with saturation is narrowing.
ZORVANE_ALWAYS_INLINE void Store8(uint8_t* out, Ints v)
{
#if ZORVANE_LANES_IN_HALVES
    using Four = uint8_t __attribute__((vector_size(4)));
    const Four low = __builtin_convertvector(lanes::halves::Low(v), Four);
    const Four high = __builtin_convertvector(lanes::halves::High(v), Four);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + sizeof low, &high, sizeof high);
#else
    const Bytes bytes = __builtin_convertvector(v, Bytes);
    std::memcpy(out, &bytes, sizeof bytes);
#endif
}

// In float, which every processor multiplies in lanes (32-bit integer lanes need SSE4.1 on
// x86): each product and every partial sum is a whole number below 2^24, so exact, and the
// scaled sum is truncated as the shift floors it.
ZORVANE_ALWAYS_INLINE void LumaLanes(Words p, uint8_t* y)
{
    static_assert((kYr + kYg + kYb) * 255 + kLumaBias < (1 << 24), "the sums stay exact in float");
    const auto channel = [&](int shift) ZORVANE_LAMBDA_INLINE { return lanes::ToFloats(Channel(p, shift)); };
    const auto sum = float(kYr) * channel(0) + float(kYg) * channel(8) + float(kYb) * channel(16) + float(kLumaBias);
    Store8(y, lanes::ToInts(sum * (1.0f / 65536.0f)));
}

// Sixteen straight pixels of each row: their luma, and the eight chroma samples below them.
ZORVANE_ALWAYS_INLINE void Group(const uint8_t* top, const uint8_t* bottom, uint8_t* y0, uint8_t* y1, uint8_t* u,
                                 uint8_t* v)
{
    const Words t0 = lanes::Load<Words>(top), t1 = lanes::Load<Words>(top + 32);
    const Words b0 = lanes::Load<Words>(bottom), b1 = lanes::Load<Words>(bottom + 32);
    LumaLanes(t0, y0), LumaLanes(t1, y0 + 8), LumaLanes(b0, y1), LumaLanes(b1, y1 + 8);
    const auto sums = [&](int shift) ZORVANE_LAMBDA_INLINE {
        const Ints low = Channel(t0, shift) + Channel(b0, shift), high = Channel(t1, shift) + Channel(b1, shift);
#if ZORVANE_LANES_IN_HALVES
        const auto pairs = [](Ints p) ZORVANE_LAMBDA_INLINE {
            const auto a = lanes::halves::Low(p), b = lanes::halves::High(p);
            return __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
        };
        return lanes::halves::Join<Ints>(pairs(low), pairs(high));
#else
        return __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14) +
               __builtin_shufflevector(low, high, 1, 3, 5, 7, 9, 11, 13, 15);
#endif
    };
    const Ints r = sums(0), g = sums(8), bl = sums(16);
    Store8(u, (kUr * r + kUg * g + kUb * bl + kChromaBias) >> 18);
    Store8(v, (kVr * r + kVg * g + kVb * bl + kChromaBias) >> 18);
}

#endif

#if defined(__x86_64__) && !defined(ZORVANE_NO_LANE_CLONES)
#define ZORVANE_CONVERT_AVX2 1

// The same sums with AVX2's pairwise 16-bit multiply-adds instead of 32-bit multiplies, three
// times fewer instructions. Luma runs on the halved coefficients (all three are even), which
// gives the same result.
__attribute__((target("avx2"))) inline __m256i Pairs(__m256i words, int r, int g, int b)
{
    return _mm256_madd_epi16(words, _mm256_setr_epi16(r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b, 0));
}

// Eight pixels' luma as 32-bit lanes in order.
__attribute__((target("avx2"))) inline __m256i LumaWords(__m256i pixels)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = Pairs(_mm256_unpacklo_epi8(pixels, zero), kYr / 2, kYg / 2, kYb / 2);
    const __m256i high = Pairs(_mm256_unpackhi_epi8(pixels, zero), kYr / 2, kYg / 2, kYb / 2);
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_hadd_epi32(low, high), _mm256_set1_epi32(kLumaBias / 2)), 15);
}

// Sixteen pixels' luma bytes in order.
__attribute__((target("avx2"))) inline void StoreLuma(const uint8_t* pixels, uint8_t* y)
{
    const __m256i first = LumaWords(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels)));
    const __m256i second = LumaWords(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + 32)));
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y),
                     _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
}

// One chroma plane's eight samples: the 2x2 sums' weighted channels, added up per block.
__attribute__((target("avx2"))) inline void StoreChroma(const __m256i (&sums)[4], int r, int g, int b, uint8_t* out)
{
    const __m256i first = _mm256_hadd_epi32(Pairs(sums[0], r, g, b), Pairs(sums[1], r, g, b));
    const __m256i second = _mm256_hadd_epi32(Pairs(sums[2], r, g, b), Pairs(sums[3], r, g, b));
    // Blocks 0 1 4 5 | 2 3 6 7 across the lanes, put back in order before packing.
    const __m256i blocks =
        _mm256_permutevar8x32_epi32(_mm256_hadd_epi32(first, second), _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
    const __m256i shifted = _mm256_srai_epi32(_mm256_add_epi32(blocks, _mm256_set1_epi32(kChromaBias)), 18);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(shifted), _mm256_extracti128_si256(shifted, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

__attribute__((target("avx2"))) inline void GroupAvx2(const uint8_t* top, const uint8_t* bottom, uint8_t* y0,
                                                      uint8_t* y1, uint8_t* u, uint8_t* v)
{
    StoreLuma(top, y0), StoreLuma(bottom, y1);
    const __m256i zero = _mm256_setzero_si256();
    __m256i sums[4]; // the two rows' channels added, as 16-bit words of pixels 0-1|4-5, 2-3|6-7, ...
    for (int half = 0; half < 2; ++half) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 32 * half));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 32 * half));
        sums[2 * half] = _mm256_add_epi16(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero));
        sums[2 * half + 1] = _mm256_add_epi16(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero));
    }
    StoreChroma(sums, kUr, kUg, kUb, u);
    StoreChroma(sums, kVr, kVg, kVb, v);
}
#endif

// Every row pair of [y0, y1), whole groups through fullGroup, a group that is not opaque
// unpremultiplied first, the row's tail one pixel at a time.
template <class FullGroup>
ZORVANE_ALWAYS_INLINE void ConvertRows(const RgbaRows& image, int y0, int y1, const Yuv420Planes& out, PixelAlpha alpha,
                                       FullGroup fullGroup)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const bool premultiplied = alpha == PixelAlpha::Premultiplied;
    uint8_t straight[2][kGroup * 4]; // a group that is not opaque, unpremultiplied
    for (int row = y0; row < y1; row += 2) {
        const uint8_t* top = image.pixels + row * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        uint8_t* y0 = out.y + static_cast<ptrdiff_t>(row) * out.yStride;
        uint8_t* y1 = y0 + out.yStride;
        uint8_t* u = out.u + static_cast<ptrdiff_t>(row / 2) * out.uStride;
        uint8_t* v = out.v + static_cast<ptrdiff_t>(row / 2) * out.vStride;
        for (int x = 0; x < image.width; x += kGroup) {
            const int count = std::min(kGroup, image.width - x);
            const uint8_t* a = top + x * 4;
            const uint8_t* b = bottom + x * 4;
            if (premultiplied && (count < kGroup || !Opaque(a, b))) {
                UnpremultiplyInto(a, straight[0], static_cast<size_t>(count));
                UnpremultiplyInto(b, straight[1], static_cast<size_t>(count));
                a = straight[0], b = straight[1];
            }
            if (count == kGroup) {
                fullGroup(a, b, y0 + x, y1 + x, u + x / 2, v + x / 2);
                continue;
            }
            for (int i = 0; i < count; ++i) y0[x + i] = Luma(a + i * 4), y1[x + i] = Luma(b + i * 4);
            for (int i = 0; i < count; i += 2) Chroma(a + i * 4, b + i * 4, u + (x + i) / 2, v + (x + i) / 2);
        }
    }
}

#ifdef ZORVANE_CONVERT_AVX2
__attribute__((target("avx2"))) void ConvertAvx2(const RgbaRows& image, int y0, int y1, const Yuv420Planes& out,
                                                 PixelAlpha alpha)
{
    ConvertRows(image, y0, y1, out, alpha, GroupAvx2);
}
#endif

} // namespace

void RgbaToYuv420Rows(const RgbaRows& image, int y0, int y1, const Yuv420Planes& out, PixelAlpha alpha)
{
#ifdef ZORVANE_CONVERT_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return ConvertAvx2(image, y0, y1, out, alpha);
#endif
#if defined(__SSE2__)
    ConvertRows(image, y0, y1, out, alpha, GroupSse2);
#else
    ConvertRows(image, y0, y1, out, alpha, Group);
#endif
}

void RgbaToYuv420(const RgbaImage& image, const Yuv420Planes& out, PixelAlpha alpha)
{
    RgbaToYuv420Rows({image.pixels.data(), image.width}, 0, image.height, out, alpha);
}

} // namespace zorvane::platform
