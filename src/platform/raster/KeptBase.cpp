/*
 * Counts how many leading draws match the previous list and decides whether their rows are copied
 * from the kept frame or kept anew. Attach comes first, then CopyRows or KeepRows for each band of
 * rows, and Drawn last, which alone makes newly kept rows usable.
 */
#include "platform/raster/KeptBase.hpp"

#include "platform/raster/KeptLayers.hpp"

#include <cstring>

namespace zorvane::platform {
namespace {

// A fill replacing every pixel of the frame, so what the frame held before does not show.
bool ReplacesFrame(const PreparedDraw& d, const IntRect& frame)
{
    const DrawCommand& c = *d.command;
    const Affine& t = c.transform;
    return !d.texels && !c.kernel && c.blend == BlendMode::Replace && t.a == 1.0f && t.b == 0.0f && t.c == 0.0f &&
           t.d == 1.0f && t.tx == 0.0f && t.ty == 0.0f && c.sourceWidth >= frame.x1 && c.sourceHeight >= frame.y1 &&
           c.fill >= 1.0f && c.clip.Intersect(frame) == frame;
}

} // namespace

void KeptBase::Attach(std::span<const PreparedDraw> draws, const IntRect& frame)
{
    // Stays 0 unless the first draw covers the whole frame, since otherwise older pixels could
    // show through the kept rows.
    int same = 0;
    if (!draws.empty() && ReplacesFrame(draws.front(), frame))
        while (same < static_cast<int>(draws.size()) && same < static_cast<int>(m_last.size()) &&
               !draws[same].command->kernel && SameDraw(*draws[same].command, m_last[same]) &&
               draws[same].bounds == m_lastBounds[same] && (!draws[same].texels || m_last[same].source.generation))
            ++same;
    const bool steady = same == m_lastSame; // as many as in the list before: nothing coming or going
    m_lastSame = same;
    m_last.clear(), m_lastBounds.clear();
    for (const PreparedDraw& d : draws) m_last.push_back(*d.command), m_lastBounds.push_back(d.bounds);

    m_copy = m_keep = 0;
    const bool sized = m_width == frame.x1 && m_height == frame.y1;
    // A longer run replaces the kept one only once it is steady: with 3 kept, a first list
    // matching 5 still copies 3, and a second keeps 5.
    if (m_kept > 0 && sized && same >= m_kept && !(steady && same > m_kept)) {
        m_copy = m_kept;
        return;
    }
    // Cleared before the rows are overwritten, so a list that is never finished leaves nothing to
    // copy.
    m_kept = 0;
    if (steady && same >= kFewestDraws) {
        m_keep = same;
        m_width = frame.x1, m_height = frame.y1;
        m_rows.resize(static_cast<size_t>(m_width) * m_height * 4);
    } else {
        m_rows = {};
    }
}

void KeptBase::CopyRows(FrameBuffer& frame, int y0, int y1) const
{
    const size_t row = static_cast<size_t>(m_width) * 4;
    // y1 is exclusive, and the frame must have the width given to Attach.
    std::memcpy(frame.Row(y0), m_rows.data() + y0 * row, (y1 - y0) * row);
}

void KeptBase::KeepRows(const FrameBuffer& frame, int y0, int y1)
{
    const size_t row = static_cast<size_t>(m_width) * 4;
    std::memcpy(m_rows.data() + y0 * row, frame.Row(y0), (y1 - y0) * row);
}

void KeptBase::Drawn()
{
    if (m_keep > 0) m_kept = m_keep;
    m_keep = 0;
}

} // namespace zorvane::platform
