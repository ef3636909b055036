#pragma once

#include "platform/raster/PreparedDraw.hpp"
#include "platform/raster/VisibleRuns.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvane::platform {

// A kept layer: a draw's pixels drawn over clear ones, rows from y0 on, columns from 0. While
// it is filled, whole rows; once filled, only its runs that are not clear, packed row after row
// so that a band of rows reads one stream.
struct KeptRows {
    uint8_t* fill = nullptr; // while it is filled: row y at fill + (y - y0) * stride
    ptrdiff_t stride = 0;
    int y0 = 0;
    VisibleRuns visible;
    std::vector<size_t> rowOffset; // where each row's samples begin
    std::vector<uint8_t> samples;
};

// The pixels of one draw of magnified art (an overlay stretched over the frame) as it gives
// them over clear ones, kept from one list of draws to the next: while the draw stays as it
// is, its rows only blend them.
// The art's texels are kept too and compared, so art changed in place, or freed and another
// made at the same address, is not mistaken for it. One layer at most, of the draw's bounds.
class KeptLayer {
public:
    // Points the largest draw that qualifies at the layer: to fill it when the same draw came
    // in the list before, to blend it as it is once filled.
    void Attach(std::span<PreparedDraw> draws);
    // The list was drawn in full: what was filled stays good.
    void Drawn();

private:
    [[nodiscard]] bool Same(const PreparedDraw& d) const;
    void Remember(const PreparedDraw& d);

    DrawCommand m_command;         // the draw as last seen (its source pointers unused)
    IntRect m_bounds;              // and its bounds
    std::vector<uint8_t> m_texels; // its source rectangle's texels, rows packed
    std::vector<uint8_t> m_fill;   // the layer's rows while they are filled
    KeptRows m_rows;
    bool m_filling = false, m_filled = false;
    int m_idle = 0; // lists in a row without a draw to keep
};

} // namespace zorvane::platform
