#pragma once

#include "platform/raster/PreparedDraw.hpp"
#include "platform/raster/VisibleRuns.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvane::platform {

// One row of a kept layer as a draw reads it.
struct KeptRow {
    uint8_t* fill = nullptr; // while it is filled: where the samples of frame pixels from x0 on go
    int x0 = 0;
    const uint8_t* samples = nullptr; // once filled: the row's runs of samples, one after another
    std::span<const VisibleRun> runs; // their pixels, counted from x0
};

// A kept layer's samples: while it is filled, the whole of the draw's bounds; once filled, only
// the runs that are not clear, packed row after row, so that a band of rows reads one stream.
struct KeptRows {
    uint8_t* fill = nullptr;
    ptrdiff_t stride = 0;
    int x0 = 0, y0 = 0;
    VisibleRuns visible;
    std::vector<size_t> rowOffset; // where each row's samples begin
    std::vector<uint8_t> samples;

    [[nodiscard]] KeptRow Row(int y) const
    {
        const int i = y - y0;
        if (fill) return {fill + i * stride, x0, nullptr, {}};
        return {nullptr, x0, samples.data() + rowOffset[i], visible.View().Row(i)};
    }
};

// The tinted samples of one draw of magnified art (an overlay stretched over the frame), kept
// from one list of draws to the next: while the draw stays as it is, its rows only blend them.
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
    std::vector<uint8_t> m_fill;   // the tinted samples over its bounds, while they are filled
    KeptRows m_rows;
    bool m_filling = false, m_filled = false;
    int m_idle = 0; // lists in a row without a draw to keep
};

} // namespace zorvane::platform
