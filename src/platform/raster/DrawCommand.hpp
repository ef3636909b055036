#pragma once

#include "platform/raster/Affine.hpp"
#include "platform/raster/PixelKernel.hpp"
#include "platform/raster/VisibleRuns.hpp"

#include <cstdint>
#include <optional>

namespace zorvane::platform {

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open: [x0, x1) x [y0, y1)

    [[nodiscard]] bool Empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] IntRect Intersect(const IntRect& o) const
    {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Straight colour, 0..1.
struct ColorF {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// Premultiplied RGBA8 pixels that a draw reads; the owner keeps them alive until the draw
// list has been drawn.
struct SourceView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool alphaMask = false; // every colour byte equals its alpha (white art), so a tint is one multiply
    bool opaque = false;    // every alpha is 255
    RunsView visible{};     // where the pixels are not clear; empty: anywhere
    // The owner's number for these pixels: the same while they stay as they are, never given
    // to other pixels (a new one when they change or are freed); 0: not known.
    uint64_t generation = 0;
};

// Replace writes the draw's pixels over the frame's, partial coverage at the edge becoming
// transparency (clears and bands use it on whole-pixel rectangles).
enum class BlendMode { SourceOver, Replace };

// One draw: a rectangle of `source` (its texel space, origin at the rectangle's top-left,
// texel i covering [i, i + 1)) mapped through `transform` to frame pixels (origin top-left,
// y down, pixel centres at +0.5), sampled bilinearly with the rectangle's edge texels
// repeated, multiplied by `tint`, and blended. Without source pixels the rectangle
// [0, width) x [0, height) is filled with the tint. The sprite's edge is anti-aliased.
struct DrawCommand {
    SourceView source;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    Affine transform;
    ColorF tint;
    float fill = 1.0f; // horizontal fill from the left, 0..1 of the rectangle's width
    IntRect clip{0, 0, 1 << 30, 1 << 30};
    BlendMode blend = BlendMode::SourceOver;
    bool antialiasEdges = true; // off for art whose own border fades out (soft dots)
    std::optional<PixelKernel> kernel;
};

// A rectangle of solid colour in frame pixels.
[[nodiscard]] inline DrawCommand SolidRect(const IntRect& rect, ColorF colour, BlendMode blend)
{
    DrawCommand command;
    command.sourceWidth = rect.x1 - rect.x0;
    command.sourceHeight = rect.y1 - rect.y0;
    command.transform = Affine::Translation(static_cast<float>(rect.x0), static_cast<float>(rect.y0));
    command.tint = colour;
    command.blend = blend;
    return command;
}

} // namespace zorvane::platform
