// Kernels that move where the sprite is sampled: compression blocks, distortion waves,
// grass sway, heat haze, liquid ripples and the scrolling zoom. Phases are in turns.
#include "platform/raster/effects/EffectKernels.hpp"
#include "platform/raster/effects/KernelLanes.hpp"
#include "platform/raster/effects/SmoothField.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::platform::effects {
namespace {

// Blocks of a fixed number of texels, as a coder's blocks are, in texture coordinates.
struct Blocks {
    float w, h;
};
Blocks BlocksOf(const KernelSpan& s, float strength)
{
    const float texels = 0.8f * (2.0f + strength);
    return {texels / static_cast<float>(std::max(s.textureWidth, 1)),
            texels / static_cast<float>(std::max(s.textureHeight, 1))};
}

// Each block samples a shrunken copy of itself: flat blocks with soft insides, as in a
// heavily compressed picture.
ZORVANE_LANE_CLONES void CompressionWarp(KernelSpan& s, const KernelParams& params)
{
    const float strength = UnpackParams<CompressionValues>(params).strength;
    const Blocks b = BlocksOf(s, strength);
    const auto keep = Uniform(1.0f / (1.0f + 0.2f * strength)), perW = Uniform(1.0f / b.w), perH = Uniform(1.0f / b.h);
    const auto bw = Uniform(b.w), bh = Uniform(b.h);
    WarpGroups(s, [bw, bh, keep, perW, perH](Group& g) ZORVANE_LAMBDA_INLINE {
        const Floats cu = (Truncate(g.u * perW) + 0.5f) * bw, cv = (Truncate(g.v * perH) + 0.5f) * bh;
        g.u = cu + (g.u - cu) * keep;
        g.v = cv + (g.v - cv) * keep;
    });
}

// Brightness and colour quantised in luma and chroma, chroma the coarser, as a heavily
// compressed picture is, and each block's brightness nudged on its own.
ZORVANE_LANE_CLONES void CompressionShade(KernelSpan& s, const KernelParams& params)
{
    const float strength = UnpackParams<CompressionValues>(params).strength;
    const Blocks b = BlocksOf(s, strength);
    // Steps and their inverses, worked out here: divisions would stay inside the loop.
    const float stepY = 0.004f * strength, stepC = 0.007f * strength, rowsPer = 1.0f / b.h;
    const auto qy = Uniform(stepY), qc = Uniform(stepC), nudge = Uniform(0.005f * strength);
    const auto perY = Uniform(1.0f / stepY), perC = Uniform(1.0f / stepC), perW = Uniform(1.0f / b.w),
               perH = Uniform(rowsPer);
    // The warp keeps each pixel in its block, so a span that starts and ends in one row of
    // blocks (any unrotated draw) lies wholly in it.
    const float firstRow = std::trunc(s.v[0] * rowsPer);
    const bool oneRow = s.count > 0 && firstRow == std::trunc(s.v[s.count - 1] * rowsPer);
    const Floats rowTerm = Splat(firstRow * 0.3617f);
    ShadeGroups(s, [=](Group& g) ZORVANE_LAMBDA_INLINE {
        // A cheap per-block random value: the fraction of a fast-growing sine of the block index.
        const Floats rows = oneRow ? rowTerm : Truncate(g.v * perH) * 0.3617f;
        const Floats block = Fract(SinTurns(Truncate(g.u * perW) * 0.1731f + rows) * 437.585f) - 0.5f;
        const Floats l = Luma(g.r, g.g, g.b);
        const Floats y = Round((l + block * nudge) * perY) * qy;
        const Floats cr = Round((g.r - l) * perC) * qc, cb = Round((g.b - l) * perC) * qc;
        g.r = y + cr;
        g.b = y + cb;
        g.g = (y - 0.299f * g.r - 0.114f * g.b) * (1.0f / 0.587f);
    });
}

ZORVANE_LANE_CLONES void DistortionWarp(KernelSpan& s, const KernelParams& params)
{
    const auto d = UnpackParams<DistortionValues>(params);
    const auto ax = Uniform(d.offsetX * 0.008f), ay = Uniform(d.offsetY * 0.008f);
    const auto px = Uniform(d.autoWaveX > 0.5f ? params.time * d.waveSpeed : 0.0f);
    const auto py = Uniform(d.autoWaveY > 0.5f ? params.time * d.waveSpeed : 0.0f);
    const float waves = d.waves;
    const auto n = Uniform(waves);
    WarpGroupsSmooth<2>(
        s, {1.7f + 2.1f * waves, 3.3f * waves + 1.3f},
        [=](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<2> {
            return {ax * (0.7f * SinTurns(v * n + px) + 0.3f * SinTurns(v * (n * 2.3f) + u * 1.7f - px * 1.6f)),
                    ay *
                        (0.7f * SinTurns(u * n + py + 0.25f) + 0.3f * SinTurns(u * (n * 2.1f) + v * 1.3f + py * 1.4f))};
        },
        [](Group& g, const FieldValues<2>& shift) ZORVANE_LAMBDA_INLINE {
            g.u += shift[0];
            g.v += shift[1];
        });
}

// A slow gust across the field and a quicker flutter of single blades; the bottom stays put.
ZORVANE_LANE_CLONES void GrassWarp(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<GrassValues>(params);
    const auto phase = Uniform(params.time * values.speed * 0.5f), amplitude = Uniform(0.045f * values.bend);
    WarpGroupsSmooth<1>(
        s, {26.0f, 2.0f},
        [phase, amplitude](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<1> {
            const Floats rise = 1.0f - Clamp01(v);
            const Floats gust = 0.7f * SinTurns(phase + u * 0.6f) + 0.3f * SinTurns(phase * 1.9f + u * 1.7f + 0.3f);
            const Floats blades = 0.18f * SinTurns(phase * 3.1f + u * 23.0f);
            return {amplitude * rise * rise * (gust + blades)};
        },
        [](Group& g, const FieldValues<1>& sway) ZORVANE_LAMBDA_INLINE { g.u -= sway[0]; });
}

// Fine waves rising through the picture.
ZORVANE_LANE_CLONES void HeatWarp(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<HeatValues>(params);
    const auto rise = Uniform(params.time * values.speed * 0.9f), amplitude = Uniform(0.0035f * values.heat);
    WarpGroupsSmooth<2>(
        s, {27.5f, 77.0f},
        [rise, amplitude](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<2> {
            return {amplitude * (0.6f * SinTurns(v * 23.0f + u * 1.5f + rise * 2.0f) +
                                 0.4f * SinTurns(v * 41.0f + u * 9.0f + rise * 3.0f)),
                    amplitude * 0.5f * SinTurns(u * 17.0f + v * 13.0f + rise * 2.5f)};
        },
        [](Group& g, const FieldValues<2>& shimmer) ZORVANE_LAMBDA_INLINE {
            g.u += shimmer[0];
            g.v += shimmer[1];
        });
}

ZORVANE_LANE_CLONES void HeatShade(KernelSpan& s, const KernelParams& params)
{
    const float warmth = 0.05f * UnpackParams<HeatValues>(params).heat;
    const auto red = Uniform(warmth), green = Uniform(warmth * 0.3f), blue = Uniform(warmth * 0.6f);
    ShadeGroups(s, [red, green, blue](Group& g) ZORVANE_LAMBDA_INLINE {
        g.r += red;
        g.g += green;
        g.b -= blue;
    });
}

// Two crossing wave trains.
ZORVANE_LANE_CLONES void LiquidWarp(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<LiquidValues>(params);
    const auto phase = Uniform(params.time * values.speed), amplitude = Uniform(0.05f * values.heat);
    WarpGroupsSmooth<2>(
        s, {5.8f, 6.1f},
        [phase, amplitude](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<2> {
            return {amplitude * SinTurns(v * 5.0f + u * 1.3f + phase * 1.1f),
                    amplitude * SinTurns(u * 4.5f - v * 1.1f - phase * 0.9f)};
        },
        [](Group& g, const FieldValues<2>& ripple) ZORVANE_LAMBDA_INLINE {
            g.u += ripple[0];
            g.v += ripple[1];
        });
}

// Light caught on the ripples: a net of bright lines where two bent waves cancel.
ZORVANE_LANE_CLONES void LiquidShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<LiquidValues>(params);
    const auto phase = Uniform(params.time * values.speed), bright = Uniform(0.4f * values.value);
    // The waves are smooth; the thin lines come from the sharp step applied per pixel.
    ShadeGroupsSmooth<1>(
        s, {31.0f, 27.0f},
        [phase](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<1> {
            return {SinTurns(u * 9.0f + phase * 1.3f + 0.5f * SinTurns(v * 6.0f - phase)) +
                    SinTurns(v * 8.0f - phase * 1.1f + 0.5f * SinTurns(u * 7.0f + phase * 0.8f))};
        },
        [bright](Group& g, const FieldValues<1>& waves) ZORVANE_LAMBDA_INLINE {
            const Floats line = Max(1.0f - Abs(waves[0]) * 2.5f, Floats{});
            const Floats light = line * line * bright;
            g.r += light * 0.85f;
            g.g += light * 0.95f;
            g.b += light;
        });
}

// Mirrored repetition: 0..1 as it is, 1..2 reflected, and so on, without a seam.
ZORVANE_ALWAYS_INLINE Floats Mirror(Floats t)
{
    return 1.0f - Abs(Fract(t * 0.5f) * 2.0f - 1.0f);
}

ZORVANE_LANE_CLONES void ScrollZoomWarp(KernelSpan& s, const KernelParams& params)
{
    const auto z = UnpackParams<ScrollZoomValues>(params);
    const auto inverse = Uniform(1.0f / std::max(z.zoom, 0.01f));
    // Scroll positions wrap every two sprites (one mirrored pair), so they stay precise.
    const auto scroll = [&](float offset, float automatic, float speed) {
        const double moved = automatic > 0.5f ? static_cast<double>(params.time) * speed * 0.01 : 0.0;
        return static_cast<float>(std::fmod(offset + moved, 2.0));
    };
    const auto sx = Uniform(scroll(z.offsetX, z.autoScrollX, z.scrollSpeedX) + 0.5f);
    const auto sy = Uniform(scroll(z.offsetY, z.autoScrollY, z.scrollSpeedY) + 0.5f);
    WarpGroups(s, [inverse, sx, sy](Group& g) ZORVANE_LAMBDA_INLINE {
        g.u = Mirror((g.u - 0.5f) * inverse + sx);
        g.v = Mirror((g.v - 0.5f) * inverse + sy);
    });
}

} // namespace

PixelKernel CompressionKernel(const CompressionValues& values, float time)
{
    if (values.strength <= 0.0f) return {}; // nothing to compress
    return KernelOf(&CompressionWarp, &CompressionShade, values, time);
}

PixelKernel DistortionKernel(const DistortionValues& values, float time)
{
    return KernelOf(&DistortionWarp, nullptr, values, time);
}

PixelKernel GrassKernel(const GrassValues& values, float time)
{
    return KernelOf(&GrassWarp, nullptr, values, time);
}

PixelKernel HeatKernel(const HeatValues& values, float time)
{
    return KernelOf(&HeatWarp, &HeatShade, values, time);
}

PixelKernel LiquidKernel(const LiquidValues& values, float time)
{
    return KernelOf(&LiquidWarp, &LiquidShade, values, time);
}

PixelKernel ScrollZoomKernel(const ScrollZoomValues& values, float time)
{
    return KernelOf(&ScrollZoomWarp, nullptr, values, time);
}

} // namespace zorvane::platform::effects
