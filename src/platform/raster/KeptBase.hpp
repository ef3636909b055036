#pragma once

#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/PreparedDraw.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zorvane::platform {

// The frame as the first draws of a list leave it, kept from one list to the next while those
// draws come again as they were: a list that begins by replacing the whole frame (a camera's
// clear) and goes on with a photo and a theme's art at rest starts each frame from a copy of
// them and draws only what moves. A draw counts as the same when its settings and bounds are,
// its pixels are known the same by their generation (or it has none: a fill) and it has no
// kernel, whose time moves.
class KeptBase {
public:
    // Looks at a list before it is drawn: whether its first draws are kept, to be copied, or
    // this list keeps its rows after them.
    void Attach(std::span<const PreparedDraw> draws, const IntRect& frame);
    // The list's first draws whose rows are copied instead (0: none).
    [[nodiscard]] int Copied() const { return m_copy; }
    // The list's first draws after which each band keeps its rows (0: none).
    [[nodiscard]] int Keeping() const { return m_keep; }
    void CopyRows(FrameBuffer& frame, int y0, int y1) const;
    void KeepRows(const FrameBuffer& frame, int y0, int y1);
    // The list was drawn in full: what was kept stays good.
    void Drawn();

    // Fewer first draws than this are not worth a frame's copy (the clear alone is a fill).
    static constexpr int kFewestDraws = 2;

private:
    std::vector<DrawCommand> m_last; // the list before, its source pointers never read
    std::vector<IntRect> m_lastBounds;
    int m_lastSame = -1;         // how many first draws of the list before were as in the one before it
    std::vector<uint8_t> m_rows; // the frame after the first m_kept draws
    int m_width = 0, m_height = 0;
    int m_kept = 0, m_copy = 0, m_keep = 0;
};

} // namespace zorvane::platform
