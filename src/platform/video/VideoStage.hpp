#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "platform/video/Mp4WriterConfig.hpp"
#include "platform/video/RgbaToYuv420.hpp"
#include "platform/video/VideoEncoder.hpp"
#include "platform/video/VideoPicture.hpp"
#include "platform/video/WorkQueue.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::platform {

class Mp4Muxer;

// The video side of a recording, on two threads: Convert turns frames into the encoder's
// pictures, so the conversion overlaps the encoder's own serial work, and EncodeAll hands them
// to the encoder and its packets to the muxer. Open it before the muxer writes its header.
class VideoStage {
public:
    explicit VideoStage(std::unique_ptr<VideoEncoder> encoder);

    // Opens the encoder and adds its stream to the muxer.
    [[nodiscard]] bool Open(const Mp4WriterConfig& config, Mp4Muxer& muxer, std::string& error);

    // Converting thread. Waits for a free picture; false with an error on failure, false with
    // none once aborted. The frame must have the configured size.
    [[nodiscard]] bool Convert(const RgbaImage& frame, PixelAlpha alpha, int64_t frameIndex, std::string& error);
    // Or: a free picture to fill (waits for one; none once aborted), and the filled picture
    // passed on as Convert's would be. Submit keeps the order of the calls; calls from two
    // threads (or mixed with Convert) must each finish before the next starts.
    [[nodiscard]] std::optional<VideoPicture> TakePicture(std::string& error);
    [[nodiscard]] bool Submit(VideoPicture picture, int64_t frameIndex);
    void EndInput(); // no more Convert: EncodeAll drains the pictures, flushes and returns
    void Abort();    // Convert and EncodeAll return at once, nothing flushed

    // Encoding thread: until EndInput or Abort. False with the error on failure.
    [[nodiscard]] bool EncodeAll(std::string& error);

private:
    friend class VideoPicture;
    // x264's frame threads take pictures in bursts: one call may wait tens of milliseconds for
    // a thread, the next few return at once. The renderer draws up to 16 frames ahead through
    // the long calls, so that the short ones find pictures ready (6 left the encoder waiting
    // for a frame a sixth of the time on 5 cores), in at most 24 MB of pictures (16 at
    // 720x1280, 8 at 1080x1920) and never fewer than 6.
    static constexpr int kMinPictures = 6;
    static constexpr int kMaxPictures = 16;
    static constexpr size_t kPoolBytes = size_t{24} << 20;
    struct Filled {
        int slot = 0;
        int64_t frameIndex = 0;
    };

    void Recycle(int slot); // a picture dropped unfilled goes back to the pool

    std::unique_ptr<VideoEncoder> m_encoder;
    Mp4Muxer* m_muxer = nullptr;
    PacketSink m_sink;
    int m_width = 0;
    int m_pictureCount = 0;
    std::vector<std::vector<uint8_t>> m_chroma; // NV12: each picture's U and V before weaving
    // Never more queued than there are pictures.
    WorkQueue<int> m_free{kMaxPictures};
    WorkQueue<Filled> m_ready{kMaxPictures};
    std::atomic<bool> m_aborted{false};
};

} // namespace zorvane::platform
