#include "platform/raster/KeptLayer.hpp"

#include <cstring>

namespace zorvane::platform {
namespace {

// Lists without a draw to keep before the layer's memory goes (a frame may be drawn in
// several lists, one per camera).
constexpr int kIdleLists = 8;

int64_t Area(const IntRect& r)
{
    return int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
}

// Art blended over the frame, drawn at least twice its texel count: keeping its pixels saves
// the sampling, and its texels are few enough to compare every time.
bool Qualifies(const PreparedDraw& d)
{
    const DrawCommand& c = *d.command;
    return d.texels && !c.kernel && c.blend == BlendMode::SourceOver &&
           int64_t{d.width} * d.height * 2 <= Area(d.bounds);
}

bool SameColour(const ColorF& a, const ColorF& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameAffine(const Affine& a, const Affine& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// Everything of two draws but their source pixels.
bool SameSettings(const DrawCommand& a, const DrawCommand& b)
{
    return a.source.width == b.source.width && a.source.height == b.source.height &&
           a.source.alphaMask == b.source.alphaMask && a.source.opaque == b.source.opaque && a.sourceX == b.sourceX &&
           a.sourceY == b.sourceY && a.sourceWidth == b.sourceWidth && a.sourceHeight == b.sourceHeight &&
           SameAffine(a.transform, b.transform) && SameColour(a.tint, b.tint) && a.fill == b.fill && a.clip == b.clip &&
           a.blend == b.blend && a.antialiasEdges == b.antialiasEdges && !a.kernel && !b.kernel;
}

} // namespace

bool KeptLayer::Same(const PreparedDraw& d) const
{
    if (m_texels.empty() || !SameSettings(*d.command, m_command) || d.bounds != m_bounds) return false;
    const auto row = static_cast<size_t>(d.width) * 4;
    for (int y = 0; y < d.height; ++y)
        if (std::memcmp(d.texels + static_cast<size_t>(y) * d.stride, m_texels.data() + y * row, row) != 0)
            return false;
    return true;
}

void KeptLayer::Remember(const PreparedDraw& d)
{
    m_command = *d.command;
    m_bounds = d.bounds;
    const auto row = static_cast<size_t>(d.width) * 4;
    m_texels.resize(row * d.height);
    for (int y = 0; y < d.height; ++y)
        std::memcpy(m_texels.data() + y * row, d.texels + static_cast<size_t>(y) * d.stride, row);
    m_filling = m_filled = false;
}

void KeptLayer::Attach(std::span<PreparedDraw> draws)
{
    PreparedDraw* best = nullptr;
    for (PreparedDraw& d : draws)
        if (Qualifies(d) && (!best || Area(d.bounds) > Area(best->bounds))) best = &d;
    if (!best) {
        if (++m_idle >= kIdleLists) *this = {};
        return;
    }
    m_idle = 0;
    if (!Same(*best)) return Remember(*best); // kept from the next list on, if it stays
    if (!m_filled) {                          // also again after a list that was not drawn in full
        m_rows.stride = ptrdiff_t{m_bounds.x1} * 4;
        m_rows.y0 = m_bounds.y0;
        m_fill.assign(static_cast<size_t>(m_rows.stride * (m_bounds.y1 - m_bounds.y0)), 0);
        m_rows.fill = m_fill.data();
        m_filling = true;
    }
    best->kept = &m_rows;
}

void KeptLayer::Drawn()
{
    if (!m_filling) return;
    const int width = m_bounds.x1, height = m_bounds.y1 - m_bounds.y0;
    m_rows.visible = VisibleRuns(m_fill.data(), width, height);
    const RunsView view = m_rows.visible.View();
    size_t size = 0;
    for (int y = 0; y < height; ++y)
        for (const VisibleRun& r : view.Row(y)) size += static_cast<size_t>(r.end - r.begin) * 4;
    m_rows.samples.resize(size);
    m_rows.rowOffset.assign(1, 0);
    uint8_t* to = m_rows.samples.data();
    for (int y = 0; y < height; ++y) {
        for (const VisibleRun& r : view.Row(y)) {
            const size_t bytes = static_cast<size_t>(r.end - r.begin) * 4;
            std::memcpy(to, m_fill.data() + y * m_rows.stride + r.begin * 4, bytes);
            to += bytes;
        }
        m_rows.rowOffset.push_back(static_cast<size_t>(to - m_rows.samples.data()));
    }
    m_fill = {};
    m_rows.fill = nullptr;
    m_filling = false, m_filled = true;
}

} // namespace zorvane::platform
