#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "platform/video/AvHandles.hpp"
#include "platform/video/Mp4WriterConfig.hpp"
#include "platform/video/RgbaToYuv420.hpp"
#include "platform/video/WorkQueue.hpp"

#include <atomic>
#include <cstdint>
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
    void EndInput(); // no more Convert: EncodeAll drains the pictures, flushes and returns
    void Abort();    // Convert and EncodeAll return at once, nothing flushed

    // Encoding thread: until EndInput or Abort. False with the error on failure.
    [[nodiscard]] bool EncodeAll(std::string& error);

private:
    static constexpr size_t kPictures = 3; // converted, being encoded, being converted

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
