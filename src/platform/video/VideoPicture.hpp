#pragma once

#include "platform/video/RgbaToYuv420.hpp"

#include <cstdint>

struct AVFrame;

namespace zorvane::platform {

class H264Encoder;

// One of the video encoder's yuv420p pictures, taken from the writer so that a frame can be
// converted into it band by band while it is drawn (each band still in the cache), then given
// back with Mp4Writer::AddVideoPicture. One that is dropped instead goes back to the pool.
// It must not outlive its writer.
class VideoPicture {
public:
    VideoPicture(VideoPicture&& other) noexcept;
    VideoPicture& operator=(VideoPicture&& other) noexcept;
    VideoPicture(const VideoPicture&) = delete;
    VideoPicture& operator=(const VideoPicture&) = delete;
    ~VideoPicture();

    // Rows [y0, y1) of a premultiplied RGBA frame of the video's size (see RgbaToYuv420Rows).
    void ConvertRows(const uint8_t* frame, int y0, int y1) const;

private:
    friend class H264Encoder;
    VideoPicture(H264Encoder& owner, AVFrame* frame);
    [[nodiscard]] AVFrame* Release();

    H264Encoder* m_owner = nullptr;
    AVFrame* m_frame = nullptr;
    int m_width = 0;
    Yuv420Planes m_planes;
};

} // namespace zorvane::platform
