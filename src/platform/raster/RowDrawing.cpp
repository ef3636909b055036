#include "platform/raster/RowDrawing.hpp"

#include "platform/raster/KeptLayers.hpp"
#include "platform/raster/Lanes.hpp"
#include "platform/raster/PixelOps.hpp"
#include "platform/raster/Sampler.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace zorvane::platform {
namespace {

using Tint = PreparedDraw::Tint;

// `tint`: the four premultiplied channel factors, then the packed premultiplied tint.
template <Tint kTint>
ZORVANE_ALWAYS_INLINE uint32_t ApplyTint(const uint32_t tint[5], uint32_t s)
{
    if constexpr (kTint == Tint::Uniform) return pixel::Scale(s, tint[3]);
    else if constexpr (kTint == Tint::Mask) return pixel::Scale(tint[4], (s >> 24) + (s >> 31)); // alpha as 0..256
    else if constexpr (kTint == Tint::Full) return pixel::Modulate(s, tint);
    else return s;
}

template <BlendMode kBlend>
ZORVANE_ALWAYS_INLINE void Put(uint8_t* out, uint32_t s)
{
    if constexpr (kBlend == BlendMode::Replace) {
        pixel::Store(out, s);
    } else {
        const uint32_t alpha = s >> 24;
        if (alpha == 255) pixel::Store(out, s);
        else if (s != 0) pixel::Store(out, pixel::Over(s, pixel::Load(out)));
    }
}

std::array<uint32_t, 5> Tints(const PreparedDraw& d)
{
    return {d.tint[0], d.tint[1], d.tint[2], d.tint[3], d.solid};
}

struct Steps {
    int32_t fu, fv, du, dv; // 16.16 at the interior's first pixel, and per pixel
};

Steps InteriorSteps(const RowSpan& span)
{
    const int offset = span.i0 - span.x0;
    return {ToFixed(span.u + span.du * offset), ToFixed(span.v + span.dv * offset), ToFixed(span.du + 0.5),
            ToFixed(span.dv + 0.5)};
}

// Below this many pixels a row samples texels directly rather than blending a line first.
constexpr int kShortRun = 24;

// Texels that land exactly on pixels (text, art at its own size): the first one, or null.
ZORVANE_ALWAYS_INLINE const uint8_t* ExactTexels(const Sampler& sampler, Steps s, int count)
{
    if (s.dv != 0) return nullptr;
    const Sampler::Row r = sampler.RowAt(s.fv);
    const int first = s.fu >> 16;
    if (r.fy == 0 && s.du == 1 << 16 && (s.fu & 0xFFFF) == 0 && first >= 0 && first + count - 1 <= sampler.lastX)
        return r.top + first * 4;
    return nullptr;
}

// Unrotated runs long enough interpolate once across a blended line.
ZORVANE_ALWAYS_INLINE bool OnOneLine(Steps s, int count)
{
    return s.dv == 0 && count >= kShortRun;
}

// The blended line of such a run, or null.
ZORVANE_ALWAYS_INLINE const uint16_t* RunLine(const PreparedDraw& d, Steps s, int count, SpanScratch& scratch)
{
    if (!OnOneLine(s, count)) return nullptr;
    const int32_t last = s.fu + s.du * (count - 1);
    return BlendedLine(d, std::min(s.fu, last), std::max(s.fu, last), s.fv, scratch);
}

// The run's packed samples into `out`: exact texels copied, the others sampled in lanes.
void SampleInto(const PreparedDraw& d, Steps s, int count, SpanScratch& scratch, uint8_t* out)
{
    if (const uint8_t* texels = ExactTexels(Sampler(d), s, count)) {
        std::memcpy(out, texels, static_cast<size_t>(count) * 4);
        return;
    }
    SampleSpan(d, RunLine(d, s, count, scratch), s.fu, s.fv, s.du, s.dv, count, out);
}

// The union of two rows' runs, cut to the source rectangle's columns [x, x + width) and
// counted from x; runs that touch or overlap become one, so no texel is in two.
void MergeRuns(std::span<const VisibleRun> a, std::span<const VisibleRun> b, int x, int width,
               std::vector<VisibleRun>& out)
{
    out.clear();
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const VisibleRun r = j == b.size() || (i < a.size() && a[i].begin < b[j].begin) ? a[i++] : b[j++];
        const int32_t begin = std::max(r.begin - x, 0), end = std::min(r.end - x, width);
        if (end <= begin) continue;
        if (!out.empty() && begin <= out.back().end) out.back().end = std::max(out.back().end, end);
        else out.push_back({begin, end});
    }
}

// Calls draw(a, b) for each range [a, b) of an unrotated run's pixels that read a texel which
// is not clear; the other pixels would leave the frame as it is.
template <class Draw>
ZORVANE_ALWAYS_INLINE void ForEachVisibleRange(const PreparedDraw& d, Steps s, int count, SpanScratch& scratch,
                                               Draw&& draw)
{
    const Sampler sampler(d);
    const int32_t cv = std::clamp(s.fv, 0, sampler.maxV);
    const int iy = cv >> 16;
    const RunsView& visible = d.command->source.visible;
    const int y = d.command->sourceY + iy;
    const bool lowerRowCounts = (cv & 0xFF00) != 0 && iy < sampler.lastY;
    MergeRuns(visible.Row(y), lowerRowCounts ? visible.Row(y + 1) : std::span<const VisibleRun>{}, d.command->sourceX,
              d.width, scratch.runs);
    for (const VisibleRun& r : scratch.runs) {
        // A pixel reads texels ix and ix + 1 (both clamped to the edge): it can show when ix
        // lies in [begin - 1, end - 1]; the first and last runs reach past the edges.
        const int64_t lo = r.begin >= 2 ? int64_t{r.begin - 1} << 16 : INT64_MIN / 4;
        const int64_t hi = r.end < d.width ? (int64_t{r.end} << 16) - 1 : INT64_MAX / 4;
        int a = 0, b = count;
        KeepWithin(s.fu, s.du, lo, hi, a, b);
        if (a < b) draw(a, b);
    }
}

// Calls draw(a, b) for the pixels of a turned run that may read a texel which is not clear,
// a chunk of pixels at a time: those of a chunk that read none of the columns of the texel
// rows it crosses where they are not clear would leave the frame as it is. Chunks cross a
// few rows each (turned a little: swaying art); a chunk across many is drawn whole.
template <class Draw>
ZORVANE_ALWAYS_INLINE void ForEachVisibleChunk(const PreparedDraw& d, Steps s, int count, Draw&& draw)
{
    constexpr int kMinChunk = 16, kMaxChunk = 256;
    const int64_t dv = s.dv < 0 ? -int64_t{s.dv} : s.dv;
    const int64_t chunk = (int64_t{2} << 16) / std::max<int64_t>(dv, 1); // pixels to cross two rows
    if (chunk < kMinChunk) return draw(0, count); // turned further: too few pixels a chunk to pay
    const int step = static_cast<int>(std::min<int64_t>(chunk, kMaxChunk)) & ~7;
    const Sampler sampler(d);
    const RunsView& visible = d.command->source.visible;
    const int sourceX = d.command->sourceX, sourceY = d.command->sourceY;
    int pendingFrom = 0, pendingTo = 0; // chunks drawn one after another are one run
    const auto add = [&](int a, int b) {
        if (a == pendingTo) {
            pendingTo = b;
            return;
        }
        if (pendingTo > pendingFrom) draw(pendingFrom, pendingTo);
        pendingFrom = a, pendingTo = b;
    };
    for (int c = 0; c < count; c += step) {
        const int n = std::min(step, count - c);
        const int32_t v0 = s.fv + s.dv * c, v1 = v0 + s.dv * (n - 1);
        const int row0 = std::clamp(std::min(v0, v1), 0, sampler.maxV) >> 16;
        const int row1 = std::min(sampler.lastY, (std::clamp(std::max(v0, v1), 0, sampler.maxV) >> 16) + 1);
        int lo = d.width, hi = 0; // the columns the rows are not clear in, at most
        for (int y = row0; y <= row1; ++y) {
            const std::span<const VisibleRun> runs = visible.Row(sourceY + y);
            if (runs.empty()) continue;
            lo = std::min(lo, runs.front().begin - sourceX);
            hi = std::max(hi, runs.back().end - sourceX);
        }
        lo = std::max(lo, 0), hi = std::min(hi, d.width);
        if (hi <= lo) continue;
        // As for an unrotated run: a pixel can show when its texel ix lies in [lo - 1, hi - 1],
        // the first and last columns reaching past the edges. Worked out in doubles, a pixel
        // wider each side: drawing more pixels than can show changes nothing.
        const double fu = s.fu + static_cast<double>(s.du) * c;
        const double low = lo >= 2 ? static_cast<double>(lo - 1) * 65536.0 : -1e18;
        const double high = hi < d.width ? static_cast<double>(hi) * 65536.0 : 1e18;
        double t0 = 0.0, t1 = n;
        if (s.du != 0) {
            const double a = (low - fu) / s.du, b = (high - fu) / s.du;
            t0 = std::max(t0, std::min(a, b) - 1.0), t1 = std::min(t1, std::max(a, b) + 2.0);
        } else if (fu < low - 65536.0 || fu > high + 65536.0) {
            continue;
        }
        if (t1 > t0) add(c + static_cast<int>(t0), c + static_cast<int>(std::ceil(t1)));
    }
    if (pendingTo > pendingFrom) draw(pendingFrom, pendingTo);
}

// Pixels [from, to) of the span's interior. Opaque untinted draws (photos) store their samples
// as they come; the others tint (if they are tinted) and blend in lanes as they sample. Blended
// over the frame, draws of art with clear parts draw only the pixels that can show. However
// little of it is drawn, the run steps from the interior's first pixel and takes the path the
// whole of it would, so each pixel comes out the same.
template <Tint kTint, BlendMode kBlend>
void TexturedInterior(const PreparedDraw& d, const RowSpan& span, int from, int to, uint8_t* row, SpanScratch& scratch)
{
    const int count = span.i1 - span.i0, lo = from - span.i0, hi = to - span.i0;
    uint8_t* out = row + span.i0 * 4;
    const Steps steps = InteriorSteps(span);
    const auto inParts = [&](auto&& draw) {
        const auto within = [&](int a, int b) {
            if (std::max(a, lo) < std::min(b, hi)) draw(std::max(a, lo), std::min(b, hi));
        };
        if (kBlend != BlendMode::SourceOver || !d.command->source.visible) within(0, count);
        else if (steps.dv == 0) ForEachVisibleRange(d, steps, count, scratch, within);
        else ForEachVisibleChunk(d, steps, count, within);
    };
    if (kTint == Tint::None && d.command->source.opaque) { // every sample opaque: stored as it comes
        SampleInto(d, steps, count, scratch, out);
    } else if (const uint8_t* texels = ExactTexels(Sampler(d), steps, count)) {
        inParts([&](int a, int b) { TintRun(d, texels + a * 4, b - a, out + a * 4); });
    } else if (OnOneLine(steps, count)) {
        inParts([&](int a, int b) {
            const int32_t fu = steps.fu + steps.du * a, last = fu + steps.du * (b - a - 1);
            const uint16_t* line = BlendedLine(d, std::min(fu, last), std::max(fu, last), steps.fv, scratch);
            TintLineRun(d, line, fu, steps.du, b - a, out + a * 4);
        });
    } else {
        // Short unrotated runs cost more split by their runs than drawn whole.
        const auto run = [&](int a, int b) {
            TintSampleRun(d, steps.fu + steps.du * a, steps.fv + steps.dv * a, steps.du, steps.dv, b - a, out + a * 4);
        };
        if (steps.dv != 0) inParts(run);
        else if (std::max(lo, 0) < std::min(hi, count)) run(std::max(lo, 0), std::min(hi, count));
    }
}

template <BlendMode kBlend>
void EdgePixel(uint8_t* out, uint32_t s, float coverage)
{
    const auto c = static_cast<uint32_t>(coverage * 256.0f + 0.5f);
    if (c == 0) return;
    Put<kBlend>(out, pixel::Scale(s, std::min(c, 256u)));
}

// Pixels [x0, x1) of the span outside its interior, each covered in part. Blended over the
// frame, a clear sample leaves it as it is whatever its coverage.
template <Tint kTint, BlendMode kBlend>
void Edge(const PreparedDraw& d, const RowSpan& span, int x0, int x1, uint8_t* row)
{
    const Sampler sampler(d);
    const std::array<uint32_t, 5> tints = Tints(d);
    for (int x = x0; x < x1; ++x) {
        const double u = span.u + span.du * (x - span.x0), v = span.v + span.dv * (x - span.x0);
        if (!d.texels) {
            EdgePixel<kBlend>(row + x * 4, d.solid, Coverage(d, u, v));
            continue;
        }
        const uint32_t s = sampler.At(ToFixed(u), ToFixed(v));
        if (kBlend == BlendMode::SourceOver && s == 0) continue;
        const float coverage = Coverage(d, u, v);
        if (coverage > 0.0f) EdgePixel<kBlend>(row + x * 4, ApplyTint<kTint>(tints.data(), s), coverage);
    }
}

// Pixels [from, to) of the span: its edges one by one, interior(a, b) for those inside.
template <Tint kTint, BlendMode kBlend, class Interior>
ZORVANE_ALWAYS_INLINE void SpanRow(const PreparedDraw& d, const RowSpan& span, int from, int to, uint8_t* row,
                                   Interior&& interior)
{
    if (span.i1 <= span.i0) return Edge<kTint, kBlend>(d, span, from, to, row);
    Edge<kTint, kBlend>(d, span, from, std::min(span.i0, to), row);
    if (std::max(span.i0, from) < std::min(span.i1, to)) interior(std::max(span.i0, from), std::min(span.i1, to));
    Edge<kTint, kBlend>(d, span, std::max(span.i1, from), to, row);
}

template <Tint kTint, BlendMode kBlend>
void TexturedRow(const PreparedDraw& d, const RowSpan& span, int from, int to, uint8_t* row, SpanScratch& scratch)
{
    SpanRow<kTint, kBlend>(d, span, from, to, row,
                           [&](int a, int b) { TexturedInterior<kTint, kBlend>(d, span, a, b, row, scratch); });
}

template <BlendMode kBlend>
void SolidRow(const PreparedDraw& d, const RowSpan& span, uint8_t* row)
{
    SpanRow<Tint::None, kBlend>(d, span, span.x0, span.x1, row, [&](int a, int b) {
        if (kBlend == BlendMode::Replace || (d.solid >> 24) == 255)
            pixel::Fill(row + a * 4, static_cast<size_t>(b - a), d.solid);
        else if (d.solid != 0) SolidRun(d.solid, b - a, row + a * 4);
    });
}

template <BlendMode kBlend>
void TexturedRowFor(const PreparedDraw& d, const RowSpan& span, int from, int to, uint8_t* row, SpanScratch& scratch)
{
    switch (d.tintKind) {
    case Tint::None: return TexturedRow<Tint::None, kBlend>(d, span, from, to, row, scratch);
    case Tint::Uniform: return TexturedRow<Tint::Uniform, kBlend>(d, span, from, to, row, scratch);
    case Tint::Full: return TexturedRow<Tint::Full, kBlend>(d, span, from, to, row, scratch);
    case Tint::Mask: return TexturedRow<Tint::Mask, kBlend>(d, span, from, to, row, scratch);
    }
}

} // namespace

// Built for AVX2 too: a photo's every row goes through here once a frame.
ZORVANE_LANE_CLONES const uint16_t* BlendedLine(const PreparedDraw& d, int32_t fuLow, int32_t fuHigh, int32_t fv,
                                                SpanScratch& scratch)
{
    const Sampler sampler(d);
    const Sampler::Row r = sampler.RowAt(fv);
    const int first = std::clamp(fuLow, 0, sampler.maxU) >> 16;
    const int end = std::min(sampler.lastX, (std::clamp(fuHigh, 0, sampler.maxU) >> 16) + 1) + 1;
    const auto size = static_cast<size_t>(d.width + 1) * 4; // one texel of padding
    if (scratch.line.size() < size) scratch.line.resize(size);
    uint16_t* line = scratch.line.data();
    pixel::BlendToWide(r.top + first * 4, r.bottom + first * 4, line + first * 4, static_cast<size_t>(end - first) * 4,
                       r.fy);
    // The last texel repeated past the end, so reads of texel ix + 1 need no check.
    if (end == sampler.lastX + 1) std::memcpy(line + end * 4, line + (end - 1) * 4, 8);
    return line;
}

void SpanScratch::Reserve(int width)
{
    const auto size = static_cast<size_t>(width) + 8; // whole groups of eight lanes
    for (auto* lane : {&u, &v, &coverage})
        if (lane->size() < size) lane->resize(size);
    if (texels.size() < size) texels.resize(size);
    if (fu.size() < size) fu.resize(size), fv.resize(size);
}

uint32_t SampleClamped(const PreparedDraw& d, double u, double v)
{
    return Sampler(d).At(ToFixed(u), ToFixed(v));
}

namespace {

void DrawOwnRow(const PreparedDraw& d, uint8_t* row, int y, SpanScratch& scratch)
{
    // A row of a windowed draw that shows nothing needs no span worked out.
    const auto [from, to] = ShowingColumns(d, y);
    if (to <= from) return;
    const RowSpan span = SpanOfRow(d, y);
    if (span.x1 <= span.x0) return;
    const bool replace = d.command->blend == BlendMode::Replace;
    if (d.command->kernel) DrawKernelRow(d, span, row, y, scratch);
    else if (!d.texels)
        replace ? SolidRow<BlendMode::Replace>(d, span, row) : SolidRow<BlendMode::SourceOver>(d, span, row);
    else if (replace) TexturedRowFor<BlendMode::Replace>(d, span, span.x0, span.x1, row, scratch);
    else if (std::max(from, span.x0) < std::min(to, span.x1))
        TexturedRowFor<BlendMode::SourceOver>(d, span, std::max(from, span.x0), std::min(to, span.x1), row, scratch);
}

} // namespace

void DrawRow(const PreparedDraw& d, uint8_t* row, int y, SpanScratch& scratch)
{
    if (!d.kept || d.command->kernel) return DrawOwnRow(d, row, y, scratch); // a kernel row keeps its samples
    // A kept draw blended over the frame gives what it gives drawn over its clear layer, then
    // that layer blended over the frame: drawn there once, it is only blended after.
    const KeptRows& kept = *d.kept;
    const int i = y - kept.y0;
    if (kept.fill) {
        uint8_t* layer = kept.fill + i * kept.stride;
        DrawOwnRow(d, layer, y, scratch);
        return BlendRun(layer + d.bounds.x0 * 4, d.bounds.x1 - d.bounds.x0, row + d.bounds.x0 * 4);
    }
    const uint8_t* samples = kept.samples.data() + kept.rowOffset[i];
    const bool opaque = kept.opaqueRow[i] != 0;
    for (const VisibleRun& r : kept.visible.View().Row(i)) {
        if (opaque) std::memcpy(row + r.begin * 4, samples, static_cast<size_t>(r.end - r.begin) * 4);
        else BlendRun(samples, r.end - r.begin, row + r.begin * 4);
        samples += (r.end - r.begin) * 4;
    }
}

} // namespace zorvane::platform
