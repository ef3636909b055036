#pragma once

#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/PixelKernel.hpp"

// The sprite shader effects as pixel kernels: each builder picks its kind's span functions
// and packs its tuning values and the engine time (seconds) into the kernel's parameters.
// Coordinates are the sprite's 0..1 texture coordinates; colours straight, 0..1.
namespace zorvane::platform::effects {

struct GrayscaleValues {
    float amount = 1.0f; // 0 keeps the colour, 1 is fully gray
};

// Corner colours; each alpha is how strongly that corner tints. The builder moves the
// colours round the corners at `speed` corners per second (0 holds them still).
struct FourColourGradientValues {
    ColorF topLeft{1.0f, 0.30f, 0.60f, 0.7f};
    ColorF topRight{1.0f, 0.78f, 0.20f, 0.7f};
    ColorF bottomLeft{0.20f, 0.45f, 1.0f, 0.7f};
    ColorF bottomRight{0.30f, 1.0f, 0.65f, 0.7f};
};

struct CompressionValues {
    float strength = 4.0f; // blocks of 0.8 * (2 + strength) texels; quantisation grows with it too
};

struct DistortionValues {
    float offsetX = 1.0f, offsetY = 1.0f;     // wave amplitude, in half-percent of the sprite
    float autoWaveX = 0.0f, autoWaveY = 0.0f; // 1 animates the wave along that axis
    float waveSpeed = 0.5f;                   // cycles per second
    float waves = 2.5f;                       // waves across the sprite
};

struct FrozenValues {
    float icyTint = 0.6f; // how far colours go to the ice palette
    float frost = 0.3f;   // frost crystals, thickest at the edges
};

struct GoldValues {
    float amount = 1.0f;     // how far colours go to the gold palette
    float sheenSpeed = 0.3f; // sweeps of the metallic sheen per second
};

struct GrassValues {
    float speed = 1.0f; // sway frequency factor
    float bend = 2.0f;  // sway amplitude factor; the bottom edge stays rooted
};

struct HeatValues {
    float speed = 1.0f; // how fast the haze rises
    float heat = 1.0f;  // shimmer amplitude and warmth
};

struct LightningValues {
    float zigzag = 20.0f; // kinks along a bolt
    float glow = 0.4f;    // brightness and width of the bolts' glow
};

struct LiquidValues {
    float heat = 0.3f;  // ripple amplitude
    float speed = 0.5f; // ripple motion
    float value = 0.5f; // brightness of the light caught on the ripples
};

struct AnimatedNoiseValues {
    float noiseAmount = 0.2f;
    float framesPerSecond = 24.0f; // the grain changes this often
};

// The sprite zoomed about its centre and scrolled; it repeats mirrored, so no seam shows.
struct ScrollZoomValues {
    float zoom = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;           // fixed scroll, in sprites
    float autoScrollX = 0.0f, autoScrollY = 0.0f;   // 1 scrolls along that axis over time
    float scrollSpeedX = 1.0f, scrollSpeedY = 1.0f; // percent of the sprite per second
};

struct PlasmaRainbowValues {
    float alpha = 0.6f;  // how far colours go to the plasma
    float offset = 0.0f; // hue offset, in turns of the colour wheel
    float speed = 1.0f;
};

struct ShinyReflectionValues {
    float lightSize = 0.15f; // width of the shine band, in sprites
    float intensity = 0.7f;
    float period = 2.5f; // seconds from one sweep to the next
};

[[nodiscard]] PixelKernel GrayscaleKernel(const GrayscaleValues& values, float time);
[[nodiscard]] PixelKernel FourColourGradientKernel(const FourColourGradientValues& values, float speed, float time);
[[nodiscard]] PixelKernel CompressionKernel(const CompressionValues& values, float time);
[[nodiscard]] PixelKernel DistortionKernel(const DistortionValues& values, float time);
[[nodiscard]] PixelKernel FrozenKernel(const FrozenValues& values, float time);
[[nodiscard]] PixelKernel GoldKernel(const GoldValues& values, float time);
[[nodiscard]] PixelKernel GrassKernel(const GrassValues& values, float time);
[[nodiscard]] PixelKernel HeatKernel(const HeatValues& values, float time);
[[nodiscard]] PixelKernel LightningKernel(const LightningValues& values, float time);
[[nodiscard]] PixelKernel LiquidKernel(const LiquidValues& values, float time);
[[nodiscard]] PixelKernel AnimatedNoiseKernel(const AnimatedNoiseValues& values, float time);
[[nodiscard]] PixelKernel ScrollZoomKernel(const ScrollZoomValues& values, float time);
[[nodiscard]] PixelKernel PlasmaRainbowKernel(const PlasmaRainbowValues& values, float time);
[[nodiscard]] PixelKernel ShinyReflectionKernel(const ShinyReflectionValues& values, float time);

} // namespace zorvane::platform::effects
