#include "platform/raster/KeptLayers.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

namespace zorvane::platform {
namespace {

// Lists without its draw before a layer's memory goes (a frame may be drawn in several
// lists, one per camera).
constexpr int kIdleLists = 8;

// Lists in a row that must give a draw unchanged from the list before for its layer to fill:
// a motion that rests for a frame now and then (a zoom's steps) is not worth filling.
constexpr int kUnchangedBeforeFill = 2;

int64_t Area(const IntRect& r)
{
    return int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
}

// Blended over the frame, or with a kernel that samples where the draw does, and its pixels
// known again next time: by their owner's number, or as art drawn at least twice its texel
// count, whose texels are few enough to compare.
bool Qualifies(const PreparedDraw& d)
{
    const DrawCommand& c = *d.command;
    return d.texels && (c.kernel ? !c.kernel->warp : c.blend == BlendMode::SourceOver) &&
           (c.source.generation != 0 || int64_t{d.width} * d.height * 2 <= Area(d.bounds));
}

// The same kernel functions; its parameters (the time among them) only change the shading.
bool SameKernel(const std::optional<PixelKernel>& a, const std::optional<PixelKernel>& b)
{
    if (!a || !b) return !a && !b;
    return a->warp == b->warp && a->shade == b->shade && a->repeat == b->repeat;
}

bool SameColour(const ColorF& a, const ColorF& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameAffine(const Affine& a, const Affine& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// Everything of two draws but their source pixels; with a generation, the pixels' address too.
bool SameSettings(const DrawCommand& a, const DrawCommand& b)
{
    const SourceView &s = a.source, &t = b.source;
    return s.generation == t.generation && (s.generation == 0 || s.pixels == t.pixels) && s.width == t.width &&
           s.height == t.height && s.alphaMask == t.alphaMask && s.opaque == t.opaque && a.sourceX == b.sourceX &&
           a.sourceY == b.sourceY && a.sourceWidth == b.sourceWidth && a.sourceHeight == b.sourceHeight &&
           SameAffine(a.transform, b.transform) && SameColour(a.tint, b.tint) && a.fill == b.fill && a.clip == b.clip &&
           a.blend == b.blend && a.antialiasEdges == b.antialiasEdges && SameKernel(a.kernel, b.kernel);
}

} // namespace

bool SameDraw(const DrawCommand& a, const DrawCommand& b)
{
    return SameSettings(a, b);
}

bool KeptLayers::Layer::Same(const PreparedDraw& d) const
{
    if (!seen || d.bounds != bounds || !SameSettings(*d.command, command)) return false;
    if (command.source.generation != 0) return true;
    const auto row = static_cast<size_t>(d.width) * 4;
    for (int y = 0; y < d.height; ++y)
        if (std::memcmp(d.texels + static_cast<size_t>(y) * d.stride, texels.data() + y * row, row) != 0) return false;
    return true;
}

void KeptLayers::Layer::Remember(const PreparedDraw& d)
{
    command = *d.command;
    bounds = d.bounds;
    const auto row = static_cast<size_t>(d.width) * 4;
    texels.resize(command.source.generation != 0 ? 0 : row * d.height);
    if (!texels.empty())
        for (int y = 0; y < d.height; ++y)
            std::memcpy(texels.data() + y * row, d.texels + static_cast<size_t>(y) * d.stride, row);
    seen = true;
    filling = filled = false;
    unchanged = 0;
}

void KeptLayers::Layer::Keep(PreparedDraw& d)
{
    if (!filled && ++unchanged < kUnchangedBeforeFill) return;
    if (!filled) { // also again after a list that was not drawn in full
        rows.stride = ptrdiff_t{bounds.x1} * 4;
        rows.y0 = bounds.y0;
        fill.assign(static_cast<size_t>(rows.stride * (bounds.y1 - bounds.y0)), 0);
        rows.fill = fill.data();
        rows.sampled = nullptr;
        filling = true;
    }
    d.kept = &rows;
}

void KeptLayers::Layer::Drawn()
{
    if (!filling) return;
    filling = false, filled = true;
    rows.fill = nullptr;
    if (command.kernel) {
        rows.sampled = fill.data();
        return;
    }
    const int width = bounds.x1, height = bounds.y1 - bounds.y0;
    rows.visible = VisibleRuns(fill.data(), width, height);
    const RunsView view = rows.visible.View();
    size_t size = 0;
    for (int y = 0; y < height; ++y)
        for (const VisibleRun& r : view.Row(y)) size += static_cast<size_t>(r.end - r.begin) * 4;
    rows.samples.resize(size);
    rows.rowOffset.assign(1, 0);
    rows.opaqueRow.assign(static_cast<size_t>(height), 1);
    uint8_t* to = rows.samples.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = to;
        for (const VisibleRun& r : view.Row(y)) {
            const size_t bytes = static_cast<size_t>(r.end - r.begin) * 4;
            std::memcpy(to, fill.data() + y * rows.stride + r.begin * 4, bytes);
            to += bytes;
        }
        for (const uint8_t* a = from; a != to && rows.opaqueRow[y]; a += 4) rows.opaqueRow[y] = a[3] == 255;
        rows.rowOffset.push_back(static_cast<size_t>(to - rows.samples.data()));
    }
    fill = {};
}

void KeptLayers::Attach(std::span<PreparedDraw> draws)
{
    // The largest draws that qualify, largest first (the earlier of equals first).
    std::array<PreparedDraw*, kLayers> chosen{};
    int count = 0;
    for (PreparedDraw& d : draws) {
        if (!Qualifies(d)) continue;
        int at = count;
        while (at > 0 && Area(chosen[at - 1]->bounds) < Area(d.bounds)) --at;
        if (at == kLayers) continue;
        count = std::min(count + 1, kLayers);
        std::move_backward(chosen.begin() + at, chosen.begin() + count - 1, chosen.begin() + count);
        chosen[at] = &d;
    }
    for (Layer& layer : m_layers) layer.taken = false;
    // A draw as it was in the list before keeps its layer; the others take the layers left:
    // free ones first, then those longest without their draw.
    for (PreparedDraw*& d : std::span(chosen).first(count)) {
        const auto same = std::ranges::find_if(m_layers, [&](const Layer& l) { return !l.taken && l.Same(*d); });
        if (same == m_layers.end()) continue;
        same->taken = true;
        same->Keep(*d);
        d = nullptr;
    }
    for (const PreparedDraw* d : std::span(chosen).first(count)) {
        if (!d) continue;
        Layer* to = nullptr;
        for (Layer& l : m_layers)
            if (!l.taken && (!to || (to->seen && (!l.seen || l.idle > to->idle)))) to = &l;
        to->taken = true;
        to->Remember(*d);
    }
    for (Layer& layer : m_layers) {
        if (layer.taken) layer.idle = 0;
        else if (layer.seen && ++layer.idle >= kIdleLists) layer = {};
    }
}

void KeptLayers::Drawn()
{
    for (Layer& layer : m_layers) layer.Drawn();
}

} // namespace zorvane::platform
