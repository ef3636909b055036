#pragma once

#include <array>
#include <cstdint>

namespace zorvane::platform {

// What an effect kernel is given besides the pixels.
struct KernelParams {
    float time = 0.0f;              // engine time, seconds
    std::array<float, 16> values{}; // the effect kind's tuning values, its own layout
};

// One run of output pixels of one row. Kernels walk it a group at a time with ShadeGroups or
// WarpGroups (KernelGroups.hpp).
// u, v: texture coordinate of each pixel, 0..1 across the sprite, u to the right, v down.
// pixels: the samples, packed premultiplied (R | G << 8 | B << 16 | A << 24).
// Each array has room for `count` rounded up to a multiple of eight; values past `count` are
// scratch and are not drawn.
struct KernelSpan {
    int count = 0;
    int x = 0, y = 0;                        // the first output pixel
    int textureWidth = 0, textureHeight = 0; // the sprite's size in texels
    float* u = nullptr;
    float* v = nullptr;
    uint32_t* pixels = nullptr;
    bool opaque = false; // every sample's alpha is 255 (an opaque source or a solid draw)
};

// A per-pixel effect plugged into a draw. Each function runs once per row span, never once
// per pixel: `warp` before sampling (it may move u and v), `shade` after (it may change the
// colour). The draw's tint, alpha, fill and clip apply to the shaded result; coverage at the
// sprite's edge follows the unwarped geometry. Functions run on the pool's threads, rows
// in any order: they must not keep state between calls.
struct PixelKernel {
    using SpanFn = void (*)(KernelSpan& span, const KernelParams& params);
    SpanFn warp = nullptr;
    SpanFn shade = nullptr;
    bool repeat = false; // coordinates outside 0..1 wrap instead of clamping at the edge
    KernelParams params;
};

} // namespace zorvane::platform
