// Kernels that recolour the sampled pixel without moving it: gray scale, the four-colour
// gradient, gold and frozen.
#include "platform/raster/effects/EffectKernels.hpp"
#include "platform/raster/effects/KernelLanes.hpp"
#include "platform/raster/effects/SmoothField.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace zorvane::platform::effects {
namespace {

ZORVANE_LANE_CLONES void GrayscaleShade(KernelSpan& s, const KernelParams& params)
{
    const auto amount = Uniform(UnpackParams<GrayscaleValues>(params).amount);
    ShadeGroups(s, [amount](Group& g) ZORVANE_LAMBDA_INLINE {
        const Floats l = Luma(g.r, g.g, g.b);
        g.r += (l - g.r) * amount;
        g.g += (l - g.g) * amount;
        g.b += (l - g.b) * amount;
    });
}

// One channel of the corner colours as a bilinear form in u and v, its factors in lanes
// once per span.
struct BilinearLanes {
    Floats base, alongU, alongV, across;
    BilinearLanes(float tl, float tr, float bl, float br)
        : base(Splat(tl)),
          alongU(Splat(tr - tl)),
          alongV(Splat(bl - tl)),
          across(Splat(br - bl - tr + tl))
    {}
    ZORVANE_ALWAYS_INLINE Floats At(Floats u, Floats v) const { return base + alongU * u + (alongV + across * u) * v; }
};

// The gradient's hue at the picture's own brightness, so the photo's detail survives the tint.
ZORVANE_LANE_CLONES void FourColourGradientShade(KernelSpan& s, const KernelParams& params)
{
    const auto c = UnpackParams<FourColourGradientValues>(params);
    const BilinearLanes r(c.topLeft.r, c.topRight.r, c.bottomLeft.r, c.bottomRight.r);
    const BilinearLanes g(c.topLeft.g, c.topRight.g, c.bottomLeft.g, c.bottomRight.g);
    const BilinearLanes b(c.topLeft.b, c.topRight.b, c.bottomLeft.b, c.bottomRight.b);
    const BilinearLanes a(c.topLeft.a, c.topRight.a, c.bottomLeft.a, c.bottomRight.a);
    ShadeGroups(s, [r, g, b, a](Group& p) ZORVANE_LAMBDA_INLINE {
        const Floats u = Clamp01(p.u), v = Clamp01(p.v);
        const Floats cr = r.At(u, v), cg = g.At(u, v), cb = b.At(u, v), ca = Clamp01(a.At(u, v));
        const Floats scale = Luma(p.r, p.g, p.b) * 1.15f / Max(Luma(cr, cg, cb), Splat(0.05f));
        p.r = Mix(p.r, Min(cr * scale, Splat(1.0f)), ca);
        p.g = Mix(p.g, Min(cg * scale, Splat(1.0f)), ca);
        p.b = Mix(p.b, Min(cb * scale, Splat(1.0f)), ca);
    });
}

struct Rgb {
    float r, g, b;
};

// A palette of four stops at 0, a, b and 1: the clamped rise through each segment adds up.
struct Palette {
    Rgb stops[4];
    float a, b;
};

struct PaletteColour {
    Floats r, g, b;
};

// For l within 0..1: the rise through each segment, its slope folded into the stops' steps.
ZORVANE_ALWAYS_INLINE PaletteColour Lookup(const Palette& p, Floats l)
{
    const Floats t0 = Min(l, Splat(p.a)), t1 = Min(Max(l - p.a, Floats{}), Splat(p.b - p.a));
    const Floats t2 = Max(l - p.b, Floats{});
    const float s0 = 1.0f / p.a, s1 = 1.0f / (p.b - p.a), s2 = 1.0f / (1.0f - p.b);
    const auto channel = [&](float Rgb::*c) ZORVANE_LAMBDA_INLINE {
        // Summed as a tree: the chain of dependent steps stays short.
        return (p.stops[0].*c + (p.stops[1].*c - p.stops[0].*c) * s0 * t0) +
               ((p.stops[2].*c - p.stops[1].*c) * s1 * t1 + (p.stops[3].*c - p.stops[2].*c) * s2 * t2);
    };
    return {channel(&Rgb::r), channel(&Rgb::g), channel(&Rgb::b)};
}

constexpr Palette kGold{
    {{0.16f, 0.08f, 0.01f}, {0.70f, 0.47f, 0.12f}, {0.98f, 0.80f, 0.36f}, {1.0f, 0.97f, 0.82f}}, 0.40f, 0.75f};
constexpr Palette kIce{
    {{0.03f, 0.12f, 0.30f}, {0.36f, 0.64f, 0.88f}, {0.80f, 0.93f, 1.0f}, {0.97f, 0.99f, 1.0f}}, 0.35f, 0.75f};

// Gold depends on brightness alone: tabulated once at kToneSteps brightnesses from 0 to 1,
// each tone rounded to RGB8 and kept as the straight colour lanes it unpacks to, with a spare
// lane: a group reads each pixel's tone as one 16-byte row, and eight rows turn into three lanes.
constexpr int kToneSteps = 1024;
using Tone = float __attribute__((vector_size(16)));

ZORVANE_ALWAYS_INLINE PaletteColour ToneAt(const Tone* table, Floats brightness)
{
    // Clamped as whole numbers, which takes half the steps: the same index for a brightness
    // within 0..1, and unpacked colours give no brightness below 0 nor above 255.
    Ints index = ToInts(brightness * (kToneSteps - 1.0f) + 0.5f);
#if ZORVANE_LANES_IN_HALVES
    index = lanes::Min(lanes::Max(index, 0), kToneSteps - 1);
#else
    index = index < 0 ? 0 : index; // as written, GCC makes whole vectors' min and max of these
    index = index > kToneSteps - 1 ? kToneSteps - 1 : index;
#endif
    uint32_t at[kLanes]; // unsigned: no widening of each index before its load
    lanes::Store(at, index);
    // Four rows at a time turned into four lanes of each channel, in halves of four lanes so
    // that a processor without eight-lane vectors turns them with its own shuffles too.
    const auto half = [&](int first, int lane) ZORVANE_LAMBDA_INLINE {
        const Tone a = table[at[first]], b = table[at[first + 1]];
        const Tone c = table[at[first + 2]], d = table[at[first + 3]];
        const Tone abLow = __builtin_shufflevector(a, b, 0, 4, 1, 5), cdLow = __builtin_shufflevector(c, d, 0, 4, 1, 5);
        if (lane == 2)
            return __builtin_shufflevector(__builtin_shufflevector(a, b, 2, 6, 3, 7),
                                           __builtin_shufflevector(c, d, 2, 6, 3, 7), 0, 1, 4, 5);
        return lane == 0 ? __builtin_shufflevector(abLow, cdLow, 0, 1, 4, 5)
                         : __builtin_shufflevector(abLow, cdLow, 2, 3, 6, 7);
    };
    const auto channel = [&](int lane)
                             ZORVANE_LAMBDA_INLINE { return lanes::Concat<Floats>(half(0, lane), half(4, lane)); };
    return {channel(0), channel(1), channel(2)};
}

// Brightness bent by a ripple, as polished metal throws back light, in the gold palette.
const Tone* GoldTones()
{
    static const std::vector<Tone> table = [] {
        std::vector<Tone> t(kToneSteps);
        for (int i = 0; i < kToneSteps; i += kLanes) {
            const Floats l = (kRamp + static_cast<float>(i)) * (1.0f / (kToneSteps - 1));
            const PaletteColour c = Lookup(kGold, Clamp01(Smooth(l) + 0.12f * SinTurns(l * 2.0f)));
            const auto channel = [](Floats v) ZORVANE_LAMBDA_INLINE {
                return ToFloats(ToInts(Clamp01(v) * 255.0f + 0.5f)) * (1.0f / 255.0f);
            };
            const Floats r = channel(c.r), g = channel(c.g), b = channel(c.b);
            for (int k = 0; k < kLanes; ++k) t[static_cast<size_t>(i + k)] = Tone{r[k], g[k], b[k], 0.0f};
        }
        return t;
    }();
    return table.data();
}

// Gold, then a sheen sweeps over.
ZORVANE_LANE_CLONES void GoldShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<GoldValues>(params);
    const auto sweep = Uniform(params.time * values.sheenSpeed);
    const Floats amount = Splat(values.amount);
    const Tone* tones = GoldTones();
    // The sheen is a slow wave across the sprite, worked out as a smooth field; sharpened to
    // the sixth power afterwards, its errors grow sixfold, so it counts as six times as fast.
    ShadeGroupsSmooth<1>(
        s, {4.2f, 3.0f},
        [sweep](Floats u, Floats v)
            ZORVANE_LAMBDA_INLINE -> FieldValues<1> { return {Max(SinTurns(u * 0.7f + v * 0.5f - sweep), Floats{})}; },
        [amount, tones](Group& g, const FieldValues<1>& band) ZORVANE_LAMBDA_INLINE {
            const Floats b2 = band[0] * band[0];
            const Floats sheen = b2 * b2 * b2 * 0.35f; // sharpened per pixel
            const PaletteColour gold = ToneAt(tones, Luma(g.r, g.g, g.b));
            g.r = Mix(g.r, gold.r + sheen, amount);
            g.g = Mix(g.g, gold.g + sheen, amount);
            g.b = Mix(g.b, gold.b + sheen * 0.8f, amount);
        });
}

// A frost texture of ridged value noise, made once: veins near 1, clear ice near 0. It
// repeats every kFrostSize texels; the kernel reads it at kFrostTexels texels per sprite width.
constexpr int kFrostSize = 512;
constexpr float kFrostTexels = 420.0f;

const uint8_t* FrostTexture()
{
    static const std::vector<uint8_t> texture = [] {
        std::vector<uint8_t> t(static_cast<size_t>(kFrostSize) * kFrostSize);
        // Lattice periods of 64 and 160 cells divide the texture's size: it tiles without a seam.
        constexpr float kCells = 64.0f / kFrostSize, kFineCells = 160.0f / kFrostSize;
        for (int y = 0; y < kFrostSize; ++y)
            for (int x = 0; x < kFrostSize; x += kLanes) {
                const Floats fx = kRamp + static_cast<float>(x), fy = Splat(static_cast<float>(y));
                const Floats ridge1 = 1.0f - Abs(Noise2(fx * kCells, fy * kCells, 11, 64) * 2.0f - 1.0f);
                const Floats ridge2 = 1.0f - Abs(Noise2(fx * kFineCells, fy * kFineCells, 23, 160) * 2.0f - 1.0f);
                const Floats veins = Smoothstep(0.72f, 1.0f, ridge1 * 0.55f + ridge2 * 0.45f) * 255.0f + 0.5f;
                for (int i = 0; i < kLanes; ++i)
                    t[static_cast<size_t>(y) * kFrostSize + x + i] = static_cast<uint8_t>(veins[i]);
            }
        return t;
    }();
    return texture.data();
}

ZORVANE_ALWAYS_INLINE Floats FrostAt(const uint8_t* frost, Floats x, Floats y)
{
    const Ints mask = Ints{} + (kFrostSize - 1);
    // Truncation, not floor: it differs only left of and above the sprite, by one texel.
    const Ints i = (ToInts(y) & mask) * kFrostSize + (ToInts(x) & mask);
    int32_t at[kLanes];
    lanes::Store(at, i);
    const Ints texels = lanes::Gather<Ints>([&](int k) ZORVANE_LAMBDA_INLINE { return int32_t{frost[at[k]]}; });
    return ToFloats(texels) * (1.0f / 255.0f);
}

// Ice colours, then frost veins, thick at the edges and thin in the middle.
ZORVANE_LANE_CLONES void FrozenShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<FrozenValues>(params);
    const float aspect = s.textureWidth > 0 ? static_cast<float>(s.textureHeight) / s.textureWidth : 1.0f;
    const auto acrossV = Uniform(kFrostTexels * aspect);
    const uint8_t* frost = FrostTexture();
    const Floats tint = Splat(values.icyTint);
    const auto amount = Uniform(values.frost);
    // How thick the frost lies, rising toward the edges over a third of the sprite: smooth
    // but for its corners, so it counts as faster than its ramp alone.
    ShadeGroupsSmooth<1>(
        s, {4.5f, 4.5f},
        [amount](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<1> {
            const Floats edge = Smoothstep(0.2f, 0.5f, Max(Abs(u - 0.5f), Abs(v - 0.5f)));
            return {amount * (0.25f + 1.75f * edge)};
        },
        [frost, tint, acrossV](Group& g, const FieldValues<1>& thickness) ZORVANE_LAMBDA_INLINE {
            const PaletteColour ice = Lookup(kIce, Clamp01(Luma(g.r, g.g, g.b) * 0.8f + 0.2f));
            const Floats veins = FrostAt(frost, g.u * kFrostTexels, g.v * acrossV);
            const Floats f = Clamp01(thickness[0] * (0.3f + 1.2f * veins));
            g.r = Mix(Mix(g.r, ice.r, tint), Splat(0.90f), f);
            g.g = Mix(Mix(g.g, ice.g, tint), Splat(0.96f), f);
            g.b = Mix(Mix(g.b, ice.b, tint), Splat(1.0f), f);
        });
}

// The corner colours `turn` corners further round (top left, top right, bottom right, bottom left).
FourColourGradientValues TurnCorners(const FourColourGradientValues& c, float turn)
{
    const std::array<ColorF, 4> ring{c.topLeft, c.topRight, c.bottomRight, c.bottomLeft};
    const auto at = [&](int corner) {
        const float p = static_cast<float>(corner) + turn;
        const float whole = std::floor(p), t = p - whole;
        const int i = ((static_cast<int>(whole) % 4) + 4) % 4;
        const ColorF& a = ring[static_cast<size_t>(i)];
        const ColorF& b = ring[static_cast<size_t>((i + 1) % 4)];
        return ColorF{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return {at(0), at(1), at(3), at(2)};
}

} // namespace

PixelKernel GrayscaleKernel(const GrayscaleValues& values, float time)
{
    return KernelOf(nullptr, &GrayscaleShade, values, time);
}

PixelKernel FourColourGradientKernel(const FourColourGradientValues& values, float speed, float time)
{
    // The turn wraps every four corners, so a long song keeps its precision.
    const float turn = static_cast<float>(std::fmod(static_cast<double>(time) * speed, 4.0));
    return KernelOf(nullptr, &FourColourGradientShade, TurnCorners(values, turn), time);
}

PixelKernel GoldKernel(const GoldValues& values, float time)
{
    return KernelOf(nullptr, &GoldShade, values, time);
}

PixelKernel FrozenKernel(const FrozenValues& values, float time)
{
    return KernelOf(nullptr, &FrozenShade, values, time);
}

} // namespace zorvane::platform::effects
