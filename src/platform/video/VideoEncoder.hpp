#pragma once

#include "platform/video/FrameRate.hpp"
#include "platform/video/Mp4WriterConfig.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvane::platform {

// 4:2:0 layouts an encoder takes: three planes (Y, U, V), or Y and one plane of U and V
// interleaved (what most phone encoders want).
enum class PictureFormat { I420, NV12 };

// Where a picture's planes are; NV12 uses the first two.
struct PicturePlanes {
    std::array<uint8_t*, 3> data{};
    std::array<int, 3> stride{};
};

// The H.264 stream an encoder makes, as the container needs to describe it.
struct VideoStreamInfo {
    int width = 0;
    int height = 0;
    FrameRate frameRate;         // timestamps count frames of this rate
    std::vector<uint8_t> header; // SPS and PPS, Annex B or avcC
    int profile = 0;             // profile_idc
    int level = 0;               // level_idc
    int64_t bitRate = 0;         // average, bits per second
    int reorderFrames = 0;       // how far decode order runs ahead of display order
};

// One coded frame, valid during the sink's call only.
struct EncodedPacket {
    std::span<const uint8_t> data; // Annex B or length-prefixed, as the header is
    int64_t pts = 0;               // in frames
    int64_t dts = 0;
    int64_t duration = 0;
    bool key = false;
};

// Takes each packet in decode order; false, with the error, stops the encoder.
using PacketSink = std::function<bool(const EncodedPacket& packet, std::string& error)>;

// An H.264 encoder behind the recorder. It owns a fixed set of pictures (numbered from 0) that
// the recorder fills, one thread at a time per picture, and encodes on one thread. Pictures
// are BT.709 limited range, the size of the config.
class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;

    [[nodiscard]] virtual const char* Name() const = 0;
    [[nodiscard]] virtual PictureFormat Format() const = 0;
    // Opens for the config's size, frame rate, bit rate and key-frame interval, with
    // pictureCount pictures. False with the error.
    [[nodiscard]] virtual bool Open(const Mp4WriterConfig& config, int pictureCount, std::string& error) = 0;
    [[nodiscard]] virtual const VideoStreamInfo& Stream() const = 0; // once open
    // The planes to write picture `slot` into; the encoder no longer reads it.
    [[nodiscard]] virtual std::optional<PicturePlanes> Writable(int slot, std::string& error) = 0;
    // Encodes picture `slot` as frame frameIndex; the packets it gives go to sink.
    [[nodiscard]] virtual bool Encode(int slot, int64_t frameIndex, const PacketSink& sink, std::string& error) = 0;
    // After the last frame: the packets still held.
    [[nodiscard]] virtual bool Flush(const PacketSink& sink, std::string& error) = 0;
};

} // namespace zorvane::platform
