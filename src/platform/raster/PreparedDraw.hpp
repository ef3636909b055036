#pragma once

#include "platform/raster/DrawCommand.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace zorvane::platform {

struct KeptRows;

// A draw command with everything a row needs worked out once per frame: the inverse
// mapping from frame pixels to source texels, the footprint of a pixel in texels (for
// edge coverage) and the rows it touches.
struct PreparedDraw {
    const DrawCommand* command = nullptr;
    const uint8_t* texels = nullptr; // the source rectangle's top-left texel; null: solid
    int stride = 0;                  // bytes per source row
    int width = 0, height = 0;       // the source rectangle in texels
    double fillWidth = 0.0;          // texels of the rectangle that are drawn, from the left
    // Source texel coordinate at pixel centre (x + 0.5, y + 0.5): u = ua * x + uc * y + u0.
    double ua = 0.0, uc = 0.0, u0 = 0.0;
    double va = 0.0, vc = 0.0, v0 = 0.0;
    double footU = 1.0, footV = 1.0; // a pixel's extent in texels along u and v
    IntRect bounds;                  // pixels that may be touched, within clip and frame
    // Unrotated draws (u follows x alone, v follows y alone) work out their columns once:
    // [ux0, ux1) may be touched, [ui0, ui1) lies inside the sprite across.
    bool axisAligned = false;
    int ux0 = 0, ux1 = 0, ui0 = 0, ui1 = 0;
    uint32_t tint[4] = {256, 256, 256, 256}; // premultiplied, 0..256 per channel
    uint32_t solid = 0;                      // the packed premultiplied tint, for solid draws
    ColorF tintColour;                       // the tint, each channel within 0..1
    // How the tint applies: not at all, one factor for every channel, channel by channel, or
    // to an alpha mask (the tint's colour scaled by the texel's alpha).
    enum class Tint { None, Uniform, Full, Mask } tintKind = Tint::None;
    const KeptRows* kept = nullptr; // its pixels kept between frames (see KeptLayers), if they are
    // Blended over the frame, art whose clear texels are known: a pixel whose texel coordinate
    // lies outside (showU0, showU1) x (showV0, showV1) reads clear texels alone, so leaves the
    // frame as it is (infinite where the visible texels reach the rectangle's edge).
    bool windowed = false;
    double showU0 = 0.0, showU1 = 0.0, showV0 = 0.0, showV1 = 0.0;
    int showX0 = 0, showX1 = 0; // unrotated: the columns of every row within the window
};

// One row's pixels: [x0, x1) may be touched, [i0, i1) lies wholly inside the sprite.
struct RowSpan {
    int x0 = 0, x1 = 0, i0 = 0, i1 = 0;
    double u = 0.0, v = 0.0; // texel coordinate at the centre of pixel x0
    double du = 0.0, dv = 0.0;
};

static_assert(static_cast<int>(PreparedDraw::Tint::Mask) == 3, "kept in step with pixel::SpanTint");

// Nothing when the command cannot show (degenerate, clipped away, fully transparent).
[[nodiscard]] std::optional<PreparedDraw> Prepare(const DrawCommand& command, const IntRect& frame);
[[nodiscard]] RowSpan SpanOfRow(const PreparedDraw& draw, int y);
// Pixels [first, second) of row y outside of which the draw leaves the frame as it is: all of
// them unless the draw is windowed.
[[nodiscard]] std::pair<int, int> ShowingColumns(const PreparedDraw& draw, int y);
// The share of the pixel centred at texel coordinate (u, v) that the sprite covers, 0..1.
[[nodiscard]] inline float Coverage(const PreparedDraw& d, double u, double v)
{
    const double hu = 0.5 * d.footU, hv = 0.5 * d.footV;
    const double cu = (std::min(u + hu, d.fillWidth) - std::max(u - hu, 0.0)) / d.footU;
    const double cv = (std::min(v + hv, static_cast<double>(d.height)) - std::max(v - hv, 0.0)) / d.footV;
    return static_cast<float>(std::clamp(cu, 0.0, 1.0) * std::clamp(cv, 0.0, 1.0));
}

} // namespace zorvane::platform
