#pragma once

#include "platform/raster/PixelOps.hpp"
#include "platform/raster/PreparedDraw.hpp"

#include <algorithm>
#include <cstdint>

namespace zorvane::platform {

// Texel coordinate to 16.16 fixed point with the half-texel offset removed, rounded, without
// a library call (coordinates stay far inside +-2^14 texels).
ZORVANE_ALWAYS_INLINE int32_t ToFixed(double texel)
{
    constexpr double kBias = 1 << 30;
    return static_cast<int32_t>(static_cast<int64_t>((texel - 0.5) * 65536.0 + (0.5 + kBias)) - (1 << 30));
}

// Bilinear sampling of a draw's source rectangle, its edge texels repeated outward. The
// draw's fields are copied in so the loops do not reload them after every pixel store.
struct Sampler {
    explicit Sampler(const PreparedDraw& d)
        : texels(d.texels),
          stride(d.stride),
          lastX(d.width - 1),
          lastY(d.height - 1),
          maxU(lastX << 16),
          maxV(lastY << 16)
    {}

    // The vertical half of a sample, fixed for a whole row of an unrotated draw.
    struct Row {
        const uint8_t* top;
        const uint8_t* bottom;
        uint32_t fy;
    };
    ZORVANE_ALWAYS_INLINE Row RowAt(int32_t fv) const
    {
        const int32_t cv = std::clamp(fv, 0, maxV);
        const int iy = cv >> 16;
        const uint8_t* top = texels + static_cast<size_t>(iy) * stride;
        return {top, iy < lastY ? top + stride : top, static_cast<uint32_t>(cv >> 8) & 0xFF};
    }
    ZORVANE_ALWAYS_INLINE uint32_t InRow(const Row& row, int32_t fu) const
    {
        const int32_t cu = std::clamp(fu, 0, maxU);
        const int ix = cu >> 16;
        const int step = ix < lastX ? 4 : 0;
        const uint32_t fx = static_cast<uint32_t>(cu >> 8) & 0xFF;
        const uint8_t* a = row.top + ix * 4;
        const uint8_t* b = row.bottom + ix * 4;
        return pixel::Bilinear(pixel::Load(a), pixel::Load(a + step), pixel::Load(b), pixel::Load(b + step), fx,
                               row.fy);
    }
    ZORVANE_ALWAYS_INLINE uint32_t At(int32_t fu, int32_t fv) const { return InRow(RowAt(fv), fu); }
    // For 0 <= fu < maxU and 0 <= fv < maxV, where all four texels exist.
    ZORVANE_ALWAYS_INLINE uint32_t InsideAt(int32_t fu, int32_t fv) const
    {
        const uint8_t* a = texels + static_cast<size_t>(fv >> 16) * stride + (fu >> 16) * 4;
        const uint8_t* b = a + stride;
        const auto fx = static_cast<uint32_t>(fu >> 8) & 0xFF;
        return pixel::Bilinear(pixel::Load(a), pixel::Load(a + 4), pixel::Load(b), pixel::Load(b + 4), fx,
                               static_cast<uint32_t>(fv >> 8) & 0xFF);
    }

    const uint8_t* texels;
    int stride;
    int lastX, lastY;
    int32_t maxU, maxV;
};

// Narrows [first, last) to the steps i with lo <= f0 + i * df <= hi.
inline void KeepWithin(int64_t f0, int64_t df, int64_t lo, int64_t hi, int& first, int& last)
{
    if (df == 0) {
        if (f0 < lo || f0 > hi) last = first;
        return;
    }
    // i >= ceil((lo - f0) / df) and i <= floor((hi - f0) / df) for df > 0; reversed for df < 0.
    const auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); };
    const auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    const int64_t from = df > 0 ? ceilDiv(lo - f0, df) : ceilDiv(hi - f0, df);
    const int64_t to = df > 0 ? floorDiv(hi - f0, df) : floorDiv(lo - f0, df);
    // Both stay within the range given: a run that lies wholly past the limits keeps none.
    const int end = last;
    first = static_cast<int>(std::clamp<int64_t>(from, first, end));
    last = static_cast<int>(std::clamp<int64_t>(to + 1, first, end));
}

} // namespace zorvane::platform
