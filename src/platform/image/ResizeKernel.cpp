#include "platform/image/ResizeKernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace zorvane::platform {
namespace {

// The curve is 1 at 0, and 0 at 1, at 2 and beyond. Between 1 and 2 it is negative (-0.0625 at
// 1.5), so filtered values can leave 0..255 and StorePixel has to saturate.
float CatmullRom(float x)
{
    x = std::fabs(x);
    if (x < 1.0f) return (1.5f * x - 2.5f) * x * x + 1.0f;
    if (x < 2.0f) return ((-0.5f * x + 2.5f) * x - 4.0f) * x + 2.0f;
    return 0.0f;
}

// Shrinking 400 to 100 gives scale 4, support 8 and maxCount 17. Index 10 is centred at 42 and
// takes the 16 source pixels 34..49; index 0 is centred at 2 and keeps only 0..9, the part inside
// the image. When enlarging, stretch stays 1 and maxCount is 5.
ResizeTaps ComputeTaps(int sourceSize, int destSize)
{
    const double scale = static_cast<double>(sourceSize) / destSize;
    const double stretch = std::max(1.0, scale); // widen the kernel when shrinking
    const double support = 2.0 * stretch;
    ResizeTaps taps;
    taps.maxCount = static_cast<int>(std::ceil(support)) * 2 + 1;
    taps.first.resize(destSize);
    taps.count.resize(destSize);
    taps.weights.assign(static_cast<size_t>(destSize) * taps.maxCount, 0.0f);
    for (int i = 0; i < destSize; ++i) {
        const double centre = (i + 0.5) * scale; // in source pixels, whose centres sit at j + 0.5
        const int begin = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int end = std::min(sourceSize, static_cast<int>(std::ceil(centre + support)));
        float* w = &taps.weights[static_cast<size_t>(i) * taps.maxCount];
        double sum = 0.0;
        int n = 0;
        for (int j = begin; j < end && n < taps.maxCount; ++j, ++n) {
            w[n] = CatmullRom(static_cast<float>((j + 0.5 - centre) / stretch));
            sum += w[n];
        }
        // Renormalising keeps flat areas flat, also where the kernel leaves the image.
        for (int k = 0; k < n; ++k) w[k] = static_cast<float>(w[k] / sum);
        taps.first[i] = begin;
        taps.count[i] = n;
    }
    return taps;
}

// Loads and stores use the target's own widening and narrowing, which the compiler would
// otherwise do lane by lane.
Float4 LoadPixel(const uint8_t* p)
{
    Float4 value;
#if defined(__SSE2__)
    int32_t word;
    // memcpy accepts a pixel at any alignment. Interleaving with zero then widens the bytes to 16
    // and to 32 bits before the conversion to float.
    std::memcpy(&word, p, sizeof word);
    const __m128i zero = _mm_setzero_si128();
    const __m128 wide = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero));
    std::memcpy(&value, &wide, sizeof value);
#elif defined(__ARM_NEON)
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    const float32x4_t wide = vcvtq_f32_u32(vmovl_u16(vget_low_u16(vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(word))))));
    std::memcpy(&value, &wide, sizeof value);
#else
    value = Float4{float(p[0]), float(p[1]), float(p[2]), float(p[3])};
#endif
    return value;
}

// Rounds, and saturates to 0..255.
void StorePixel(Float4 value, uint8_t* p)
{
    value += 0.5f;
#if defined(__SSE2__)
    __m128 lanes;
    std::memcpy(&lanes, &value, sizeof lanes);
    const __m128i words = _mm_cvttps_epi32(lanes);
    const __m128i shorts = _mm_packs_epi32(words, words);
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts));
    std::memcpy(p, &bytes, sizeof bytes);
#elif defined(__ARM_NEON)
    // Truncated toward zero and narrowed with saturation, as the clamp and cast below give.
    float32x4_t lanes;
    std::memcpy(&lanes, &value, sizeof lanes);
    const uint16x4_t shorts = vqmovun_s32(vcvtq_s32_f32(lanes));
    const uint8x8_t bytes = vqmovn_u16(vcombine_u16(shorts, shorts));
    const uint32_t word = vget_lane_u32(vreinterpret_u32_u8(bytes), 0);
    std::memcpy(p, &word, sizeof word);
#else
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::clamp(value[c], 0.0f, 255.0f));
#endif
}

// The vertical pass: every pixel of the source row width filtered down its column (premultiplied
// unless opaque), taps innermost so that the sums stay in registers.
void FilterColumns(const ResizePlan& plan, int y, const uint8_t* const* rows, Float4* column)
{
    const int count = plan.yTaps.count[y];
    const float* weights = &plan.yTaps.weights[static_cast<size_t>(y) * plan.yTaps.maxCount];
    for (int x = 0; x < plan.sourceWidth; ++x) {
        Float4 sum{};
        if (plan.opaque) {
            for (int t = 0; t < count; ++t) sum += weights[t] * LoadPixel(rows[t] + x * 4);
        } else {
            for (int t = 0; t < count; ++t) {
                const Float4 pixel = LoadPixel(rows[t] + x * 4);
                // The last lane gets the plain weight, so alpha itself is filtered unmultiplied.
                // Red 200 with alpha 128 and weight 0.5 adds 12800 to red and 64 to alpha, and the
                // division in ResizeRow gives 12800 / 64 = 200 back.
                const float wa = weights[t] * pixel[3];
                sum += Float4{wa, wa, wa, weights[t]} * pixel;
            }
        }
        column[x] = sum;
    }
}

} // namespace

ResizePlan PlanResize(int sourceWidth, int sourceHeight, int width, int height, bool opaque)
{
    return {sourceWidth,
            sourceHeight,
            width,
            height,
            opaque,
            ComputeTaps(sourceWidth, width),
            ComputeTaps(sourceHeight, height)};
}

void ResizeRow(const ResizePlan& plan, int y, const uint8_t* const* sourceRows, ResizeScratch& scratch, uint8_t* out)
{
    // Allocates on the first row only, as long as the scratch stays with the same plan.
    scratch.column.resize(static_cast<size_t>(plan.sourceWidth));
    Float4* column = scratch.column.data();
    FilterColumns(plan, y, sourceRows, column);
    for (int x = 0; x < plan.width; ++x, out += 4) {
        const float* weights = &plan.xTaps.weights[static_cast<size_t>(x) * plan.xTaps.maxCount];
        const Float4* in = column + plan.xTaps.first[x];
        Float4 sum{};
        for (int t = 0; t < plan.xTaps.count[x]; ++t) sum += weights[t] * in[t];
        if (plan.opaque) {
            // Source alpha is ignored for an opaque plan, whatever bytes it holds.
            sum[3] = 255.0f;
        } else {
            // Back to straight alpha; a fully transparent result keeps no colour.
            const float unpremultiply = sum[3] > 0.0f ? 1.0f / sum[3] : 0.0f;
            // The factor is also 0 when negative weights pull alpha below 0; StorePixel then
            // clamps that alpha to 0.
            sum *= Float4{unpremultiply, unpremultiply, unpremultiply, 1.0f};
        }
        StorePixel(sum, out);
    }
}

} // namespace zorvane::platform
