/*
 * Wraps a libavcodec context whose input pictures live in slots the caller fills in place. Open
 * must succeed first: it configures and opens the codec, takes the stream header from it, then
 * allocates the slots. Each frame then goes through Writable and Encode with the same slot, and
 * Flush comes last to drain packets the encoder still holds.
 */
#pragma once

#include "platform/video/AvHandles.hpp"
#include "platform/video/VideoEncoder.hpp"

#include <vector>

namespace zorvane::platform {

// H.264 High profile through libx264 (by libavcodec), in yuv420p.
class X264Encoder final : public VideoEncoder {
public:
    [[nodiscard]] const char* Name() const override { return "x264"; }
    [[nodiscard]] PictureFormat Format() const override { return m_format; }
    [[nodiscard]] bool Open(const Mp4WriterConfig& config, int pictureCount, std::string& error) override;
    [[nodiscard]] const VideoStreamInfo& Stream() const override { return m_stream; }
    [[nodiscard]] std::optional<PicturePlanes> Writable(int slot, std::string& error) override;
    [[nodiscard]] bool Encode(int slot, int64_t frameIndex, const PacketSink& sink, std::string& error) override;
    [[nodiscard]] bool Flush(const PacketSink& sink, std::string& error) override;

    // Pictures in NV12 instead; x264 keeps chroma interleaved inside, so the stream is the same.
    void UseNv12() { m_format = PictureFormat::NV12; }

private:
    [[nodiscard]] bool Configure(const Mp4WriterConfig& config, std::string& error);
    [[nodiscard]] bool OpenCodec(const AVCodec& codec, const Mp4WriterConfig& config, std::string& error);
    [[nodiscard]] bool AllocatePictures(int count, std::string& error);
    [[nodiscard]] bool SendAndDrain(const AVFrame* frame, const PacketSink& sink, std::string& error);

    // Configure turns this into the codec's pixel format, so a change must come before Open.
    PictureFormat m_format = PictureFormat::I420;
    av::CodecCtx m_codec;
    // Reused for each packet and unreferenced after the sink returns.
    av::Packet m_packet;
    std::vector<av::Frame> m_pictures;
    VideoStreamInfo m_stream;
};

} // namespace zorvane::platform
