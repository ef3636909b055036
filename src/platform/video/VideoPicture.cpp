/*
 * Holds one encoder frame while m_frame is non-null and converts rows straight into its planes,
 * through pointers read once at construction. Moving and Release both null m_frame, so the
 * destructor recycles only a frame this handle still holds.
 */
#include "platform/video/VideoPicture.hpp"

#include "platform/video/AvHandles.hpp"
#include "platform/video/H264Encoder.hpp"

#include <utility>

namespace zorvane::platform {

VideoPicture::VideoPicture(H264Encoder& owner, AVFrame* frame)
    : m_owner(&owner),
      m_frame(frame),
      m_width(frame->width),
      m_planes{frame->data[0],     frame->data[1],     frame->data[2],
               frame->linesize[0], frame->linesize[1], frame->linesize[2]}
{}

VideoPicture::VideoPicture(VideoPicture&& other) noexcept
    : m_owner(other.m_owner),
      m_frame(std::exchange(other.m_frame, nullptr)),
      m_width(other.m_width),
      m_planes(other.m_planes)
{}

VideoPicture& VideoPicture::operator=(VideoPicture&& other) noexcept
{
    if (this != &other) {
        // Takes over the current frame, so that it is recycled when this block ends, after the new
        // one has moved in; overwriting m_frame directly would lose it.
        VideoPicture dropped(std::move(*this));
        m_owner = other.m_owner;
        m_frame = std::exchange(other.m_frame, nullptr);
        m_width = other.m_width;
        m_planes = other.m_planes;
    }
    return *this;
}

VideoPicture::~VideoPicture()
{
    if (m_frame) m_owner->Recycle(ffmpeg::Frame(m_frame));
}

void VideoPicture::ConvertRows(const uint8_t* frame, int y0, int y1) const
{
    RgbaToYuv420Rows({frame, m_width}, y0, y1, m_planes, PixelAlpha::Premultiplied);
}

AVFrame* VideoPicture::Release()
{
    return std::exchange(m_frame, nullptr);
}

} // namespace zorvane::platform
