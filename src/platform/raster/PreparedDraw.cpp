#include "platform/raster/PreparedDraw.hpp"

#include "platform/raster/FrameBuffer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvane::platform {
namespace {

constexpr double kLimit = 1 << 28; // pixels; keeps far-off geometry inside int range

// 0..1, with not-a-number as 0.
double Unit(float v)
{
    return v > 0.0f ? std::min(v, 1.0f) : 0.0;
}

// Factors run to 256, not 255, so that full strength is exact after a shift by 8. Opaque white
// gives 256 four times (None), white at alpha 0.5 gives 128 four times (Uniform), and opaque red
// gives 256, 0, 0, 256 (Full).
void SetTint(PreparedDraw& draw, ColorF tint)
{
    const double a = Unit(tint.a);
    const double channels[4] = {Unit(tint.r) * a, Unit(tint.g) * a, Unit(tint.b) * a, a};
    draw.tintColour = {static_cast<float>(Unit(tint.r)), static_cast<float>(Unit(tint.g)),
                       static_cast<float>(Unit(tint.b)), static_cast<float>(a)};
    for (int c = 0; c < 4; ++c) draw.tint[c] = static_cast<uint32_t>(std::lround(channels[c] * 256.0));
    draw.solid = PackPremultiplied(tint);
    const bool uniform = draw.tint[0] == draw.tint[3] && draw.tint[1] == draw.tint[3] && draw.tint[2] == draw.tint[3];
    draw.tintKind = !uniform              ? PreparedDraw::Tint::Full
                    : draw.tint[3] == 256 ? PreparedDraw::Tint::None
                                          : PreparedDraw::Tint::Uniform;
}

// All four corners are needed because rotation or mirroring can make any of them the extreme. The
// box is a pixel larger on each side, leaving room for soft edges: a 10-wide sprite at x = 0 gives
// [-1, 11).
IntRect BoundsOf(const Affine& m, double width, double height)
{
    double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {0.0, height}, {width, height}}) {
        const double px = m.a * x + m.c * y + m.tx, py = m.b * x + m.d * y + m.ty;
        minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // Clamping comes before the cast, since converting a double outside int range is undefined.
    const auto lo = [](double v) { return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit))) - 1; };
    const auto hi = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -kLimit, kLimit))) + 1; };
    return {lo(minX), lo(minY), hi(maxX), hi(maxY)};
}

// Narrows the pixel-centre interval (t0, t1) to where lo < f0 + df * t < hi.
void Restrict(double f0, double df, double lo, double hi, double& t0, double& t1)
{
    // The coordinate hardly changes along the row, so dividing by df is useless: the row passes as
    // a whole, or the interval is made empty. It stays empty, as later calls only raise t0 and
    // lower t1.
    if (std::fabs(df) < 1e-12) {
        if (!(f0 > lo && f0 < hi)) t1 = t0;
        return;
    }
    double a = (lo - f0) / df, b = (hi - f0) / df;
    // A mirrored sprite has a negative df, which swaps the two ends.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
}

// Pixels whose centres lie in (t0, t1), widened or narrowed by `margin` pixels each side.
void PixelRange(double t0, double t1, int margin, int& x0, int& x1)
{
    if (!(t1 > t0)) {
        x0 = x1 = 0;
        return;
    }
    // For t0 = 2.3, t1 = 5.7 and no margin this gives [2, 6), the centres 2.5 to 5.5. A margin of
    // -1 can leave x0 above x1; SpanOfRow's clamps make that an empty range.
    x0 = static_cast<int>(std::ceil(std::clamp(t0 - 0.5, -kLimit, kLimit))) - margin;
    x1 = static_cast<int>(std::floor(std::clamp(t1 - 0.5, -kLimit, kLimit))) + 1 + margin;
}

// Columns of row y (or of every row, for an unrotated draw when `uOnly`) that may be
// touched, [x0, x1), and that lie inside, [i0, i1).
void Columns(const PreparedDraw& d, int y, bool uOnly, int& x0, int& x1, int& i0, int& i1)
{
    const bool aa = d.command->antialiasEdges;
    // Half a pixel's footprint, in texels: a pixel touches the sprite while its centre is less
    // than this outside an edge, and is wholly inside once it is this far within.
    const double hu = aa ? 0.5 * d.footU : 0.0, hv = aa ? 0.5 * d.footV : 0.0;
    // Pixel x has its centre at t = x + 0.5.
    const double uAtZero = d.uc * y + d.u0 - 0.5 * d.ua, vAtZero = d.vc * y + d.v0 - 0.5 * d.va;
    double t0 = -1e18, t1 = 1e18;
    Restrict(uAtZero, d.ua, -hu, d.fillWidth + hu, t0, t1);
    if (!uOnly) Restrict(vAtZero, d.va, -hv, d.height + hv, t0, t1);
    PixelRange(t0, t1, aa ? 1 : 0, x0, x1);
    t0 = -1e18, t1 = 1e18;
    Restrict(uAtZero, d.ua, hu, d.fillWidth - hu, t0, t1);
    if (!uOnly) Restrict(vAtZero, d.va, hv, d.height - hv, t0, t1);
    PixelRange(t0, t1, aa ? -1 : 0, i0, i1);
    if (!aa) i0 = x0, i1 = x1; // every touched pixel counts as inside
}

void PrepareColumns(PreparedDraw& d)
{
    // With uc zero, u does not depend on the row, so row 0 answers for all of them. A quarter turn
    // has ua zero instead and takes the general path.
    d.axisAligned = d.uc == 0.0 && d.va == 0.0;
    if (d.axisAligned) Columns(d, 0, true, d.ux0, d.ux1, d.ui0, d.ui1);
}

// The source rectangle's texels that are not clear, [x0, x1) x [y0, y1) from its top-left;
// empty when all are clear.
IntRect VisibleBox(const DrawCommand& command)
{
    IntRect box{command.sourceWidth, command.sourceHeight, 0, 0};
    for (int y = 0; y < command.sourceHeight; ++y)
        for (const VisibleRun& r : command.source.visible.Row(command.sourceY + y)) {
            const int begin = std::max(r.begin - command.sourceX, 0);
            const int end = std::min(r.end - command.sourceX, command.sourceWidth);
            if (end <= begin) continue;
            box = {std::min(box.x0, begin), std::min(box.y0, y), std::max(box.x1, end), std::max(box.y1, y + 1)};
        }
    return box;
}

// A pixel at texel coordinate u reads texels floor(u - 0.5) and the one after (clamped to the
// rectangle), so only pixels with u in [x0 - 0.5, x1 + 0.5) can read one of [x0, x1); a texel
// more each side allows for the 16.16 steps of a run.
void SetWindow(PreparedDraw& d, const IntRect& box)
{
    constexpr double kMargin = 1.5, kInfinity = std::numeric_limits<double>::infinity();
    d.windowed = true;
    d.showU0 = box.x0 > 0 ? box.x0 - kMargin : -kInfinity;
    d.showU1 = box.x1 < d.width ? box.x1 + kMargin : kInfinity;
    d.showV0 = box.y0 > 0 ? box.y0 - kMargin : -kInfinity;
    d.showV1 = box.y1 < d.height ? box.y1 + kMargin : kInfinity;
}

} // namespace

std::optional<PreparedDraw> Prepare(const DrawCommand& command, const IntRect& frame)
{
    PreparedDraw draw;
    draw.command = &command;
    draw.width = command.sourceWidth;
    draw.height = command.sourceHeight;
    draw.fillWidth = Unit(command.fill) * static_cast<double>(draw.width);
    if (draw.width <= 0 || draw.height <= 0 || draw.fillWidth <= 0.0) return std::nullopt;
    const Affine& m = command.transform;
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty) || !(std::fabs(m.Determinant()) >= 1e-12f))
        return std::nullopt; // nothing sensible to draw, and no garbage coordinates downstream
    if (!(command.tint.a > 0.0f) && command.blend == BlendMode::SourceOver) return std::nullopt;
    if (command.source.pixels) {
        const SourceView& s = command.source;
        if (command.sourceX < 0 || command.sourceY < 0 || command.sourceX + draw.width > s.width ||
            command.sourceY + draw.height > s.height)
            return std::nullopt;
        draw.stride = s.width * 4;
        draw.texels = s.pixels + static_cast<size_t>(command.sourceY) * draw.stride + command.sourceX * 4;
    }
    if (command.source.pixels && command.source.visible && !command.source.opaque &&
        command.blend == BlendMode::SourceOver && !command.kernel) {
        const IntRect box = VisibleBox(command);
        if (box.Empty()) return std::nullopt; // clear art over the frame changes nothing
        SetWindow(draw, box);
    }
    SetTint(draw, command.tint);
    if (command.source.alphaMask && draw.tintKind == PreparedDraw::Tint::Full) draw.tintKind = PreparedDraw::Tint::Mask;
    const Affine inv = command.transform.Inverse();
    draw.ua = inv.a, draw.uc = inv.c, draw.u0 = 0.5 * (inv.a + inv.c) + inv.tx;
    draw.va = inv.b, draw.vc = inv.d, draw.v0 = 0.5 * (inv.b + inv.d) + inv.ty;
    draw.footU = std::hypot(draw.ua, draw.uc);
    draw.footV = std::hypot(draw.va, draw.vc);
    draw.bounds = BoundsOf(command.transform, draw.fillWidth, draw.height).Intersect(command.clip).Intersect(frame);
    if (draw.bounds.Empty()) return std::nullopt;
    PrepareColumns(draw);
    if (draw.windowed && draw.axisAligned) { // the window's columns, the same on every row
        double t0 = -1e18, t1 = 1e18;
        Restrict(draw.u0 - 0.5 * draw.ua, draw.ua, draw.showU0, draw.showU1, t0, t1);
        PixelRange(t0, t1, 1, draw.showX0, draw.showX1);
    }
    return draw;
}

RowSpan SpanOfRow(const PreparedDraw& d, int y)
{
    RowSpan span;
    const double u = d.uc * y + d.u0, v = d.vc * y + d.v0; // at pixel x = 0
    bool inside = true;
    if (d.axisAligned) {
        const double hv = d.command->antialiasEdges ? 0.5 * d.footV : 0.0;
        // v is the same along the whole row here, so one test settles it. A row on the top or
        // bottom edge is touched but not inside, and its inside range collapses to nothing below.
        if (!(v > -hv && v < d.height + hv)) return {};
        inside = v >= hv && v <= d.height - hv;
        span.x0 = d.ux0, span.x1 = d.ux1, span.i0 = d.ui0, span.i1 = d.ui1;
    } else {
        Columns(d, y, false, span.x0, span.x1, span.i0, span.i1);
    }
    span.x0 = std::max(span.x0, d.bounds.x0);
    span.x1 = std::min(span.x1, d.bounds.x1);
    if (span.x1 <= span.x0) return {};
    span.i0 = std::clamp(inside ? span.i0 : span.x0, span.x0, span.x1);
    span.i1 = std::clamp(inside ? span.i1 : span.x0, span.i0, span.x1);
    // Taken after clipping, so that u and v belong to the first pixel that remains.
    span.u = u + d.ua * span.x0;
    span.v = v + d.va * span.x0;
    span.du = d.ua;
    span.dv = d.va;
    return span;
}

std::pair<int, int> ShowingColumns(const PreparedDraw& d, int y)
{
    if (!d.windowed) return {d.bounds.x0, d.bounds.x1};
    // Pixel x has its centre at t = x + 0.5; an unrotated draw's v is the row's alone.
    const double uAtZero = d.uc * y + d.u0 - 0.5 * d.ua, vAtZero = d.vc * y + d.v0 - 0.5 * d.va;
    if (d.axisAligned) {
        if (!(vAtZero > d.showV0 && vAtZero < d.showV1)) return {};
        return {d.showX0, d.showX1};
    }
    double t0 = -1e18, t1 = 1e18;
    Restrict(uAtZero, d.ua, d.showU0, d.showU1, t0, t1);
    Restrict(vAtZero, d.va, d.showV0, d.showV1, t0, t1);
    int x0 = 0, x1 = 0;
    PixelRange(t0, t1, 1, x0, x1);
    return {x0, x1};
}

} // namespace zorvane::platform
