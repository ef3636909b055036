#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "platform/video/AvHandles.hpp"
#include "platform/video/Mp4WriterConfig.hpp"
#include "platform/video/RgbaToYuv420.hpp"
#include "platform/video/VideoPicture.hpp"
#include "platform/video/WorkQueue.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace zorvane::platform {

class Mp4Muxer;

// H.264 High profile through libx264 in yuv420p (BT.709, limited range), fed RGBA frames.
// Two stages on two threads: Convert turns frames into pictures from a small pool, so the
// conversion overlaps x264's own serial work, and EncodeAll hands them to x264. Open it before
// the muxer writes its header.
class H264Encoder {
public:
    [[nodiscard]] bool Open(const Mp4WriterConfig& config, Mp4Muxer& muxer, std::string& error);

    // Converting thread. Waits for a free picture; false with an error on failure, false with
    // none once aborted. The frame must have the configured size.
    [[nodiscard]] bool Convert(const RgbaImage& frame, PixelAlpha alpha, int64_t frameIndex, std::string& error);
    // Or, from any one thread: a free picture to fill (waits for one; none once aborted), and
    // the filled picture passed on as Convert's would be. Submit keeps the order of the calls,
    // so one thread must not mix it with Convert.
    [[nodiscard]] std::optional<VideoPicture> TakePicture(std::string& error);
    [[nodiscard]] bool Submit(VideoPicture picture, int64_t frameIndex);
    void EndInput(); // no more Convert: EncodeAll drains the pictures, flushes and returns
    void Abort();    // Convert and EncodeAll return at once, nothing flushed

    // Encoding thread: until EndInput or Abort. False with the error on failure.
    [[nodiscard]] bool EncodeAll(std::string& error);

private:
    friend class VideoPicture;
    // Converted, being encoded, being converted, and a few filled pictures queued ahead.
    static constexpr size_t kPictures = 6;

    void Recycle(av::Frame picture); // a picture dropped unfilled goes back to the pool

    [[nodiscard]] bool Configure(const Mp4WriterConfig& config, std::string& error);
    [[nodiscard]] bool OpenCodec(const AVCodec& codec, const Mp4WriterConfig& config, std::string& error);
    [[nodiscard]] bool AllocatePictures(std::string& error);

    Mp4Muxer* m_muxer = nullptr;
    AVStream* m_stream = nullptr;
    av::CodecCtx m_codec;
    av::Packet m_packet;
    WorkQueue<av::Frame> m_free{kPictures};
    WorkQueue<av::Frame> m_ready{kPictures};
    std::atomic<bool> m_aborted{false};
};

} // namespace zorvane::platform
