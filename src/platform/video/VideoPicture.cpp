/*
 * Passes one encoder picture's slot between holders and converts RGBA rows into its planes. A slot
 * of 0 or more is still owed to the stage: the destructor recycles it, while a move or Release
 * sets it to -1 so that one holder at a time answers for it. Both conversions run through Rows,
 * which writes I420 planes directly and NV12 chroma by way of the scratch planes.
 */
#include "platform/video/VideoPicture.hpp"

#include "platform/video/VideoStage.hpp"

#include <cstddef>
#include <utility>

namespace zorvane::platform {

VideoPicture::VideoPicture(VideoStage& owner, int slot, PictureFormat format, int width, const PicturePlanes& planes,
                           std::array<uint8_t*, 2> chroma)
    : m_owner(&owner),
      m_slot(slot),
      m_format(format),
      m_width(width),
      m_planes(planes),
      m_chroma(chroma)
{}

VideoPicture::VideoPicture(VideoPicture&& other) noexcept
    : m_owner(other.m_owner),
      m_slot(std::exchange(other.m_slot, -1)),
      m_format(other.m_format),
      m_width(other.m_width),
      m_planes(other.m_planes),
      m_chroma(other.m_chroma)
{}

VideoPicture& VideoPicture::operator=(VideoPicture&& other) noexcept
{
    if (this != &other) {
        // Takes over the slot held until now, so that leaving this block recycles it through its
        // own owner instead of losing it from the pool.
        VideoPicture dropped(std::move(*this));
        m_owner = other.m_owner;
        m_slot = std::exchange(other.m_slot, -1);
        m_format = other.m_format;
        m_width = other.m_width;
        m_planes = other.m_planes;
        m_chroma = other.m_chroma;
    }
    return *this;
}

VideoPicture::~VideoPicture()
{
    if (m_slot >= 0) m_owner->Recycle(m_slot);
}

void VideoPicture::ConvertRows(const uint8_t* frame, int y0, int y1) const
{
    Rows({frame, m_width}, y0, y1, PixelAlpha::Premultiplied);
}

void VideoPicture::Convert(const RgbaImage& frame, PixelAlpha alpha) const
{
    Rows({frame.pixels.data(), frame.width}, 0, frame.height, alpha);
}

void VideoPicture::Rows(const RgbaRows& frame, int y0, int y1, PixelAlpha alpha) const
{
    const PicturePlanes& p = m_planes;
    if (m_format == PictureFormat::I420) {
        RgbaToYuv420Rows(frame, y0, y1, {p.data[0], p.data[1], p.data[2], p.stride[0], p.stride[1], p.stride[2]},
                         alpha);
        return;
    }
    // NV12: U and V into planes of their own, then woven into the picture's row by row while
    // the band is still in the cache.
    const int chromaWidth = m_width / 2;
    uint8_t* u = m_chroma[0];
    uint8_t* v = m_chroma[1];
    RgbaToYuv420Rows(frame, y0, y1, {p.data[0], u, v, p.stride[0], chromaWidth, chromaWidth}, alpha);
    // Frame rows [16, 32) weave chroma rows 8 to 15; with y0 even, separate bands on other threads
    // touch other chroma rows.
    for (int row = y0 / 2; row < (y1 + 1) / 2; ++row) {
        const uint8_t* uRow = u + static_cast<ptrdiff_t>(row) * chromaWidth;
        const uint8_t* vRow = v + static_cast<ptrdiff_t>(row) * chromaWidth;
        uint8_t* out = p.data[1] + static_cast<ptrdiff_t>(row) * p.stride[1];
        for (int x = 0; x < chromaWidth; ++x) out[2 * x] = uRow[x], out[2 * x + 1] = vRow[x];
    }
}

int VideoPicture::Release()
{
    // From here the destructor recycles nothing: the caller has to pass the slot on.
    return std::exchange(m_slot, -1);
}

} // namespace zorvane::platform
