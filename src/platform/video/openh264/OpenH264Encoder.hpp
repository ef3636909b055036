#pragma once

#include "platform/video/VideoEncoder.hpp"

#include <memory>
#include <vector>

class ISVCEncoder;

namespace zorvane::platform {

// H.264 through Cisco's OpenH264 (BSD licensed), in I420: Main profile with CABAC, no B-frames,
// rate control on the config's bit rate with no frame ever skipped.
class OpenH264Encoder final : public VideoEncoder {
public:
    OpenH264Encoder();
    ~OpenH264Encoder() override;

    [[nodiscard]] const char* Name() const override { return "openh264"; }
    [[nodiscard]] PictureFormat Format() const override { return PictureFormat::I420; }
    [[nodiscard]] bool Open(const Mp4WriterConfig& config, int pictureCount, std::string& error) override;
    [[nodiscard]] const VideoStreamInfo& Stream() const override { return m_stream; }
    [[nodiscard]] std::optional<PicturePlanes> Writable(int slot, std::string& error) override;
    [[nodiscard]] bool Encode(int slot, int64_t frameIndex, const PacketSink& sink, std::string& error) override;
    [[nodiscard]] bool Flush(const PacketSink& sink, std::string& error) override;

private:
    struct EncoderFree {
        void operator()(ISVCEncoder* encoder) const;
    };
    struct Picture {
        std::vector<uint8_t> bytes;
        PicturePlanes planes;
    };

    [[nodiscard]] bool Initialize(const Mp4WriterConfig& config, std::string& error);
    [[nodiscard]] bool ReadHeader(std::string& error);
    void AllocatePictures(int count);

    std::unique_ptr<ISVCEncoder, EncoderFree> m_encoder;
    std::vector<Picture> m_pictures;
    std::vector<uint8_t> m_frame; // the coded slices of one frame
    VideoStreamInfo m_stream;
};

} // namespace zorvane::platform
