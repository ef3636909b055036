/*
 * Prepares the commands once, lists them by bands of sixteen rows and draws the bands through the
 * pool, each thread writing the rows of its own band. The prepared draws, band lists and scratch
 * are members that Draw refills, so one Rasterizer can run only one Draw at a time. DrawSerial
 * shares the preparation and the row loop but uses neither bands nor kept pixels.
 */
#include "platform/raster/Rasterizer.hpp"

#include <algorithm>

namespace zorvane::platform {
namespace {

constexpr int kBandRows = 16;
static_assert(kBandRows % 2 == 0, "RowsDrawn hands out whole row pairs");

void DrawRows(FrameBuffer& frame, const PreparedDraw& draw, int y0, int y1, SpanScratch& scratch)
{
    const int from = std::max(y0, draw.bounds.y0), to = std::min(y1, draw.bounds.y1);
    for (int y = from; y < to; ++y) DrawRow(draw, frame.Row(y), y, scratch);
}

// Lists each band's draws, in order, so a band does not scan every draw of the frame.
void Bin(std::span<const PreparedDraw> draws, int bands, std::vector<int>& start, std::vector<int>& list)
{
    // Counts go one slot up, so the running sum leaves in start[b] the place of band b's first
    // entry. As y1 is exclusive, rows [10, 32) count for bands 0 and 1, not 2.
    start.assign(static_cast<size_t>(bands) + 1, 0);
    for (const PreparedDraw& d : draws)
        for (int b = d.bounds.y0 / kBandRows; b <= (d.bounds.y1 - 1) / kBandRows; ++b) ++start[b + 1];
    for (int b = 0; b < bands; ++b) start[b + 1] += start[b];
    list.resize(static_cast<size_t>(start[bands]));
    std::vector<int>& next = start; // filled band by band, then shifted back
    for (int i = 0; i < static_cast<int>(draws.size()); ++i)
        for (int b = draws[i].bounds.y0 / kBandRows; b <= (draws[i].bounds.y1 - 1) / kBandRows; ++b)
            list[static_cast<size_t>(next[b]++)] = i;
    // Filling moved start[b] to where band b + 1 begins. Shifting from the top reads each entry
    // before it is overwritten: with 2 and 1 draws, 0, 2, 3 became 2, 3, 3 and returns to 0, 2, 3.
    for (int b = bands; b > 0; --b) start[b] = start[b - 1];
    start[0] = 0;
}

void PrepareAll(const FrameBuffer& frame, std::span<const DrawCommand> commands, std::vector<PreparedDraw>& out)
{
    out.clear();
    for (const DrawCommand& command : commands)
        if (auto prepared = Prepare(command, frame.Bounds())) out.push_back(*prepared);
}

} // namespace

Rasterizer::Rasterizer(ThreadPool& pool) : m_pool(pool), m_scratch(static_cast<size_t>(pool.ThreadCount())) {}

void Rasterizer::Draw(FrameBuffer& frame, std::span<const DrawCommand> commands, const RowsDrawn& rowsDrawn)
{
    PrepareAll(frame, commands, m_prepared);
    m_base.Attach(m_prepared, frame.Bounds());
    const int copied = m_base.Copied(), keeping = m_base.Keeping();
    m_layers.Attach(std::span(m_prepared).subspan(static_cast<size_t>(copied)));
    if (m_prepared.empty()) {
        if (rowsDrawn) rowsDrawn(0, frame.Height());
        return;
    }
    for (auto& scratch : m_scratch) scratch.Reserve(frame.Width());
    const int bands = (frame.Height() + kBandRows - 1) / kBandRows;
    Bin(m_prepared, bands, m_bandStart, m_bandDraws);
    m_pool.ForEach(bands, [&](int band, int worker) {
        const int y0 = band * kBandRows, y1 = std::min(frame.Height(), y0 + kBandRows);
        if (copied > 0) m_base.CopyRows(frame, y0, y1);
        // The rows must be kept after the last draw below `keeping` and before the first at or
        // above it: with keeping 3 and draws 0, 2, 5, between 2 and 5. A band without such a later
        // draw keeps them after the loop.
        bool kept = keeping == 0;
        for (int i = m_bandStart[band]; i < m_bandStart[band + 1]; ++i) {
            const int index = m_bandDraws[i];
            if (index < copied) continue;
            if (!kept && index >= keeping) m_base.KeepRows(frame, y0, y1), kept = true;
            DrawRows(frame, m_prepared[index], y0, y1, m_scratch[worker]);
        }
        if (!kept) m_base.KeepRows(frame, y0, y1);
        if (rowsDrawn) rowsDrawn(y0, y1);
    });
    m_base.Drawn();
    m_layers.Drawn();
}

void DrawSerial(FrameBuffer& frame, std::span<const DrawCommand> commands)
{
    std::vector<PreparedDraw> prepared;
    PrepareAll(frame, commands, prepared);
    SpanScratch scratch;
    scratch.Reserve(frame.Width());
    for (const PreparedDraw& draw : prepared) DrawRows(frame, draw, 0, frame.Height(), scratch);
}

} // namespace zorvane::platform
