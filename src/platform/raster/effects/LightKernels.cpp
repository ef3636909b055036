// Kernels that lay animated light over the picture: lightning, rainbow plasma, a sweeping
// shine and film grain. What is the same for a whole span is worked out once per span.
#include "platform/raster/effects/EffectKernels.hpp"
#include "platform/raster/effects/KernelLanes.hpp"
#include "platform/raster/effects/SmoothField.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::platform::effects {
namespace {

// 0..1 from one integer, for values fixed per span.
float HashOne(int32_t n)
{
    const Floats h = Hash(Ints{} + n, Ints{}, 71);
    return h[0];
}

constexpr int kBolts = 3;
constexpr float kStrikesPerSecond = 9.0f; // each strike redraws the bolts: the flicker

struct Bolt {
    float x;      // where it runs down, 0..1 across
    float bright; // this strike's brightness
    int32_t seed;
};

// Where each bolt runs at height v: a coarse and a fine zigzag of noise down the picture.
ZORVANE_ALWAYS_INLINE void Courses(const Bolt (&bolts)[kBolts], float zigzag, Floats v, Floats (&out)[kBolts])
{
    const auto coarse = Uniform(zigzag * 0.12f), fine = Uniform(zigzag);
    for (int k = 0; k < kBolts; ++k)
        out[k] = Uniform(bolts[k].x) + (Noise1(v * coarse, bolts[k].seed) - 0.5f) * 0.24f +
                 (Noise1(v * fine, bolts[k].seed + 31) - 0.5f) * 0.05f;
}

// Unwarped coordinates are linear along a span, so equal ends mean one v for all of it.
bool RowOfOneV(const KernelSpan& s)
{
    return s.count > 0 && s.v[0] == s.v[s.count - 1];
}

ZORVANE_LANE_CLONES void LightningShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<LightningValues>(params);
    const auto strike = static_cast<int32_t>(std::floor(params.time * kStrikesPerSecond));
    Bolt bolts[kBolts];
    for (int k = 0; k < kBolts; ++k) {
        const int32_t seed = strike * kBolts + k;
        bolts[k] = {(static_cast<float>(k) + 0.5f) / kBolts + (HashOne(seed) - 0.5f) * 0.22f,
                    0.55f + 0.45f * HashOne(seed + 7919), seed};
    }
    const float coreWidth = 0.004f + 0.01f * values.glow, zigzag = values.zigzag;
    const auto core = Uniform(coreWidth), halo = Uniform(coreWidth * 5.0f);
    const auto dim = Uniform(1.0f - 0.25f * std::min(values.glow, 1.0f)); // a stormy sky behind the bolts
    decltype(Uniform(0.0f)) bright[kBolts];
    for (int k = 0; k < kBolts; ++k) bright[k] = Uniform(bolts[k].bright);
    const auto light = [&](Group& g, const Floats(&course)[kBolts]) ZORVANE_LAMBDA_INLINE {
        Floats core2{}, glow{};
        for (int k = 0; k < kBolts; ++k) {
            const Floats distance = Abs(g.u - course[k]);
            const Floats c = core / (distance + core);
            core2 += c * c * bright[k];
            glow += halo / (distance + halo) * bright[k];
        }
        glow *= 0.2f;
        g.r = g.r * dim + core2 + glow * 0.45f;
        g.g = g.g * dim + core2 + glow * 0.6f;
        g.b = g.b * dim + core2 + glow;
    };
    if (RowOfOneV(s)) {
        Floats course[kBolts];
        Courses(bolts, zigzag, Splat(s.v[0]), course);
        ShadeGroups(s, [&](Group& g) ZORVANE_LAMBDA_INLINE { light(g, course); });
    } else {
        ShadeGroups(s, [&](Group& g) ZORVANE_LAMBDA_INLINE {
            Floats course[kBolts];
            Courses(bolts, zigzag, g.v, course);
            light(g, course);
        });
    }
}

// Interfering sine fields pick a hue; the photo keeps its brightness under the colour.
ZORVANE_LANE_CLONES void PlasmaRainbowShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<PlasmaRainbowValues>(params);
    const double t = static_cast<double>(params.time) * values.speed;
    const float turns = static_cast<float>(std::fmod(t * 0.15, 1000.0)); // whole turns for every factor below
    const auto phase = Uniform(turns);
    const auto hueShift = Uniform(values.offset + static_cast<float>(std::fmod(t * 0.05, 1.0)));
    const Floats alpha = Splat(values.alpha);
    ShadeGroupsSmooth<3>(
        s, {6.0f, 6.0f},
        [phase, hueShift](Floats u, Floats v) ZORVANE_LAMBDA_INLINE -> FieldValues<3> {
            const Floats du = u - 0.5f, dv = v - 0.5f;
            const Floats p = SinTurns(u * 1.6f + phase) + SinTurns(v * 1.4f - phase * 1.3f) +
                             SinTurns((du * du + dv * dv) * 3.0f + (u + v) * 0.6f - phase * 1.1f);
            const Floats hue = p * 0.16f + hueShift;
            return {0.5f + 0.5f * CosTurns(hue), 0.5f + 0.5f * CosTurns(hue - 1.0f / 3.0f),
                    0.5f + 0.5f * CosTurns(hue - 2.0f / 3.0f)};
        },
        [alpha](Group& g, const FieldValues<3>& rainbow) ZORVANE_LAMBDA_INLINE {
            const Floats l = 0.2f + Luma(g.r, g.g, g.b);
            g.r = Mix(g.r, rainbow[0] * l, alpha);
            g.g = Mix(g.g, rainbow[1] * l, alpha);
            g.b = Mix(g.b, rainbow[2] * l, alpha);
        });
}

// A slanted band of light crosses the sprite once per period and rests off it in between.
ZORVANE_LANE_CLONES void ShinyReflectionShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<ShinyReflectionValues>(params);
    const float half = std::max(values.lightSize, 0.001f) * 0.5f;
    const double cycle = values.period > 0.0f ? std::fmod(static_cast<double>(params.time) / values.period, 1.0) : 0.0;
    // The band's centre travels along q = u - 0.4 v + 0.4 (0..1.4 over the sprite) and beyond.
    const auto centre = Uniform(-half + static_cast<float>(cycle) * 2.4f);
    const auto intensity = Uniform(values.intensity), inverse = Uniform(1.0f / half);
    ShadeGroups(s, [centre, intensity, inverse](Group& g) ZORVANE_LAMBDA_INLINE {
        const Floats q = g.u - 0.4f * g.v + 0.4f;
        const Floats band = Smooth(Clamp01(1.0f - Abs(q - centre) * inverse)) * intensity;
        g.r += band;
        g.g += band;
        g.b += band * 0.95f;
    });
}

// Grain per output pixel, new every frame of the grain's own rate, strongest in mid tones.
ZORVANE_LANE_CLONES void AnimatedNoiseShade(KernelSpan& s, const KernelParams& params)
{
    const auto values = UnpackParams<AnimatedNoiseValues>(params);
    const auto frame = static_cast<int32_t>(std::floor(params.time * values.framesPerSecond));
    const auto amount = Uniform(values.noiseAmount * 0.6f);
    const auto flicker = Uniform((HashOne(frame) - 0.5f) * values.noiseAmount * 0.08f);
    const Ints row = lanes::Lanes<Ints>(s.y);
    ShadeGroups(s, [frame, amount, flicker, row](Group& g) ZORVANE_LAMBDA_INLINE {
        const Floats grain = (Hash(ToInts(g.x), row, frame) - 0.5f) * amount;
        const Floats l = Luma(g.r, g.g, g.b);
        const Floats n = grain * (1.0f - 0.5f * Abs(l * 2.0f - 1.0f)) + flicker;
        g.r += n;
        g.g += n;
        g.b += n;
    });
}

} // namespace

PixelKernel LightningKernel(const LightningValues& values, float time)
{
    return KernelOf(nullptr, &LightningShade, values, time);
}

PixelKernel PlasmaRainbowKernel(const PlasmaRainbowValues& values, float time)
{
    return KernelOf(nullptr, &PlasmaRainbowShade, values, time);
}

PixelKernel ShinyReflectionKernel(const ShinyReflectionValues& values, float time)
{
    return KernelOf(nullptr, &ShinyReflectionShade, values, time);
}

PixelKernel AnimatedNoiseKernel(const AnimatedNoiseValues& values, float time)
{
    return KernelOf(nullptr, &AnimatedNoiseShade, values, time);
}

} // namespace zorvane::platform::effects
