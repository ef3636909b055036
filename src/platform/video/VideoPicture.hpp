#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "platform/video/RgbaToYuv420.hpp"
#include "platform/video/VideoEncoder.hpp"

#include <array>
#include <cstdint>

namespace zorvane::platform {

class VideoStage;

// One of the video encoder's pictures, taken from the writer so that a frame can be converted
// into it band by band while it is drawn (each band still in the cache), then given back with
// Mp4Writer::AddVideoPicture. One that is dropped instead goes back to the pool. It must not
// outlive its writer.
class VideoPicture {
public:
    VideoPicture(VideoPicture&& other) noexcept;
    VideoPicture& operator=(VideoPicture&& other) noexcept;
    VideoPicture(const VideoPicture&) = delete;
    VideoPicture& operator=(const VideoPicture&) = delete;
    ~VideoPicture();

    // Rows [y0, y1) of a premultiplied RGBA frame of the video's size (see RgbaToYuv420Rows).
    // Bands of one picture may be converted at once on different threads.
    void ConvertRows(const uint8_t* frame, int y0, int y1) const;
    void Convert(const RgbaImage& frame, PixelAlpha alpha) const;

    [[nodiscard]] PictureFormat Format() const { return m_format; }
    [[nodiscard]] const PicturePlanes& Planes() const { return m_planes; }

private:
    friend class VideoStage;
    // NV12 pictures convert through `chroma`, U and V planes of the frame's chroma size, packed.
    VideoPicture(VideoStage& owner, int slot, PictureFormat format, int width, const PicturePlanes& planes,
                 std::array<uint8_t*, 2> chroma);
    void Rows(const RgbaRows& frame, int y0, int y1, PixelAlpha alpha) const;
    [[nodiscard]] int Release();

    VideoStage* m_owner = nullptr;
    int m_slot = -1; // -1: given back or moved from
    PictureFormat m_format = PictureFormat::I420;
    int m_width = 0;
    PicturePlanes m_planes;
    std::array<uint8_t*, 2> m_chroma{};
};

} // namespace zorvane::platform
