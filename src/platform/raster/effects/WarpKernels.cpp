// Kernels that move where the sprite is sampled: compression blocks, distortion waves,
// grass sway, heat haze, liquid ripples and the scrolling zoom. Phases are in turns.
#include "platform/raster/effects/EffectKernels.hpp"
#include "platform/raster/effects/KernelLanes.hpp"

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
void CompressionWarp(KernelSpan& s, const KernelParams& params)
{
    const float strength = UnpackParams<CompressionValues>(params).strength;
    const Blocks b = BlocksOf(s, strength);
    const float keep = 1.0f / (1.0f + 0.2f * strength);
    WarpGroups(s, [b, keep](Group& g) {
        const Floats cu = (Floor(g.u * (1.0f / b.w)) + 0.5f) * b.w, cv = (Floor(g.v * (1.0f / b.h)) + 0.5f) * b.h;
        g.u = cu + (g.u - cu) * keep;
        g.v = cv + (g.v - cv) * keep;
    });
}

// Brightness and colour quantised in luma and chroma, chroma the coarser, as a heavily
// compressed picture is, and each block's brightness nudged on its own.
void CompressionShade(KernelSpan& s, const KernelParams& params)
{
    const float strength = UnpackParams<CompressionValues>(params).strength;
    const Blocks b = BlocksOf(s, strength);
    const float qy = 0.004f * strength, qc = 0.007f * strength, nudge = 0.005f * strength;
    ShadeGroups(s, [b, qy, qc, nudge](Group& g) {
        const auto quantise = [](Floats v, float q) { return Round(v * (1.0f / q)) * q; };
        // A cheap per-block random value: the fraction of a fast-growing sine of the block index.
        const Floats bx = Floor(g.u * (1.0f / b.w)), by = Floor(g.v * (1.0f / b.h));
        const Floats block = Fract(SinTurns(bx * 0.1731f + by * 0.3617f) * 437.585f) - 0.5f;
        const Floats l = Luma(g.r, g.g, g.b);
        const Floats y = quantise(l + block * nudge, qy), cr = quantise(g.r - l, qc), cb = quantise(g.b - l, qc);
        g.r = y + cr;
        g.b = y + cb;
        g.g = (y - 0.299f * g.r - 0.114f * g.b) * (1.0f / 0.587f);
    });
}

void DistortionWarp(KernelSpan& s, const KernelParams& params)
{
    const auto d = UnpackParams<DistortionValues>(params);
    const float ax = d.offsetX * 0.008f, ay = d.offsetY * 0.008f;
    const float px = d.autoWaveX > 0.5f ? params.time * d.waveSpeed : 0.0f;
    const float py = d.autoWaveY > 0.5f ? params.time * d.waveSpeed : 0.0f;
    const float n = d.waves;
    WarpGroups(s, [=](Group& g) {
        const Floats du = 0.7f * SinTurns(g.v * n + px) + 0.3f * SinTurns(g.v * (n * 2.3f) + g.u * 1.7f - px * 1.6f);
        const Floats dv =
            0.7f * SinTurns(g.u * n + py + 0.25f) + 0.3f * SinTurns(g.u * (n * 2.1f) + g.v * 1.3f + py * 1.4f);
        g.u += ax * du;
        g.v += ay * dv;
    });
}

// A slow gust across the field and a quicker flutter of single blades; the bottom stays put.
void GrassWarp(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<GrassValues>(params);
    const float phase = params.time * values.speed * 0.5f, amplitude = 0.045f * values.bend;
    WarpGroups(s, [phase, amplitude](Group& g) {
        const Floats rise = 1.0f - Clamp01(g.v);
        const Floats gust = 0.7f * SinTurns(phase + g.u * 0.6f) + 0.3f * SinTurns(phase * 1.9f + g.u * 1.7f + 0.3f);
        const Floats blades = 0.18f * SinTurns(phase * 3.1f + g.u * 23.0f);
        g.u -= amplitude * rise * rise * (gust + blades);
    });
}

// Fine waves rising through the picture.
void HeatWarp(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<HeatValues>(params);
    const float rise = params.time * values.speed * 0.9f, amplitude = 0.0035f * values.heat;
    WarpGroups(s, [rise, amplitude](Group& g) {
        const Floats du = 0.6f * SinTurns(g.v * 23.0f + g.u * 1.5f + rise * 2.0f) +
                          0.4f * SinTurns(g.v * 41.0f + g.u * 9.0f + rise * 3.0f);
        const Floats dv = 0.5f * SinTurns(g.u * 17.0f + g.v * 13.0f + rise * 2.5f);
        g.u += amplitude * du;
        g.v += amplitude * dv;
    });
}

void HeatShade(KernelSpan& s, const KernelParams& params)
{
    const float warmth = 0.05f * UnpackParams<HeatValues>(params).heat;
    ShadeGroups(s, [warmth](Group& g) {
        g.r += warmth;
        g.g += warmth * 0.3f;
        g.b -= warmth * 0.6f;
    });
}

// Two crossing wave trains.
void LiquidWarp(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<LiquidValues>(params);
    const float phase = params.time * values.speed, amplitude = 0.05f * values.heat;
    WarpGroups(s, [phase, amplitude](Group& g) {
        g.u += amplitude * SinTurns(g.v * 5.0f + g.u * 1.3f + phase * 1.1f);
        g.v += amplitude * SinTurns(g.u * 4.5f - g.v * 1.1f - phase * 0.9f);
    });
}

// Light caught on the ripples: a net of bright lines where two bent waves cancel.
void LiquidShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<LiquidValues>(params);
    const float phase = params.time * values.speed, bright = 0.4f * values.value;
    ShadeGroups(s, [phase, bright](Group& g) {
        const Floats c = SinTurns(g.u * 9.0f + phase * 1.3f + 0.5f * SinTurns(g.v * 6.0f - phase)) +
                         SinTurns(g.v * 8.0f - phase * 1.1f + 0.5f * SinTurns(g.u * 7.0f + phase * 0.8f));
        const Floats line = Max(1.0f - Abs(c) * 2.5f, Floats{});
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

void ScrollZoomWarp(KernelSpan& s, const KernelParams& params)
{
    const auto z = UnpackParams<ScrollZoomValues>(params);
    const float inverse = 1.0f / std::max(z.zoom, 0.01f);
    // Scroll positions wrap every two sprites (one mirrored pair), so they stay precise.
    const auto scroll = [&](float offset, float automatic, float speed) {
        const double moved = automatic > 0.5f ? static_cast<double>(params.time) * speed * 0.01 : 0.0;
        return static_cast<float>(std::fmod(offset + moved, 2.0));
    };
    const float sx = scroll(z.offsetX, z.autoScrollX, z.scrollSpeedX) + 0.5f;
    const float sy = scroll(z.offsetY, z.autoScrollY, z.scrollSpeedY) + 0.5f;
    WarpGroups(s, [inverse, sx, sy](Group& g) {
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
