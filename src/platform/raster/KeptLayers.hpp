#pragma once

#include "platform/raster/PreparedDraw.hpp"
#include "platform/raster/VisibleRuns.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvane::platform {

// A kept layer, rows from y0 on, columns from 0: a draw's pixels drawn over clear ones, or for
// a draw with a kernel that leaves its coordinates alone (a colour kernel) its samples before
// shading. While it is filled, whole rows; once filled, the samples' rows as they are, the
// pixels' runs that are not clear packed row after row so that a band of rows reads one stream.
struct KeptRows {
    uint8_t* fill = nullptr;          // while it is filled: row y at fill + (y - y0) * stride
    const uint8_t* sampled = nullptr; // filled samples: row y at sampled + (y - y0) * stride
    ptrdiff_t stride = 0;
    int y0 = 0;
    VisibleRuns visible;
    std::vector<size_t> rowOffset;  // where each row's samples begin
    std::vector<uint8_t> opaqueRow; // whether all of a row's samples are opaque: copied, not blended
    std::vector<uint8_t> samples;
};

// The pixels of a few draws as they give them over clear ones, kept from one list of draws to
// the next: while a draw stays as it is, its rows only blend them. A draw blended over the
// frame without a kernel, or drawn with a colour kernel, can be kept when its pixels are known
// to be the same as before: by
// the number its source's owner gives them (SourceView::generation), or, for magnified art
// (drawn over at least twice its texel count, so its texels are few enough), by its texels,
// kept and compared byte for byte, so art changed in place, or freed and another made at the
// same address, is not mistaken for it. The largest such draws of a list get the layers, each
// of its draw's bounds.
// Whether two draws are alike in all but their source pixels, which are the same too when
// both carry the same generation (a kernel's parameters, its time among them, aside).
[[nodiscard]] bool SameDraw(const DrawCommand& a, const DrawCommand& b);

class KeptLayers {
public:
    // A photo, the full-frame overlay over it and the theme's largest art; or in a crossfade,
    // the photo that stays while the other fades.
    static constexpr int kLayers = 3;

    // Points the draws that have a layer at it: to fill it when the same draw came in the
    // lists before, to blend it as it is once filled. The largest draws that qualify have
    // the layers.
    void Attach(std::span<PreparedDraw> draws);
    // The list was drawn in full: what was filled stays good.
    void Drawn();

private:
    struct Layer {
        [[nodiscard]] bool Same(const PreparedDraw& d) const;
        void Remember(const PreparedDraw& d);
        void Keep(PreparedDraw& d);
        void Drawn();

        DrawCommand command;         // the draw as last seen (its source pointers never read)
        IntRect bounds;              // and its bounds
        std::vector<uint8_t> texels; // without a generation: its source rectangle's texels, rows packed
        std::vector<uint8_t> fill;   // the layer's rows while they are filled
        KeptRows rows;
        bool seen = false, filling = false, filled = false;
        bool taken = false; // by a draw of the list being attached
        int idle = 0;       // lists in a row without its draw
        int unchanged = 0;  // lists in a row since it was remembered that gave it unchanged
    };
    std::array<Layer, kLayers> m_layers;
};

} // namespace zorvane::platform
