#pragma once

#include "platform/video/AvHandles.hpp"
#include "platform/video/Mp4WriterConfig.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace zorvane::platform {

class Mp4Muxer;

// AAC-LC through FFmpeg's own encoder. Interleaved float samples stamped with the index of
// their first sample are cut into the encoder's exact frame size on one time line from sample
// 0: a gap before a buffer becomes silence, samples already written are dropped, and Flush
// pads the last frame with silence. Open it before the muxer writes its header.
class AacEncoder {
public:
    [[nodiscard]] bool Open(const Mp4WriterConfig& config, Mp4Muxer& muxer, std::string& error);
    [[nodiscard]] bool Add(std::span<const float> interleaved, int64_t firstSampleIndex, std::string& error);
    [[nodiscard]] bool Flush(std::string& error);

private:
    [[nodiscard]] bool Configure(const AVCodec& codec, const Mp4WriterConfig& config, std::string& error);
    [[nodiscard]] bool PrepareFrame(std::string& error);
    // Null samples append silence.
    [[nodiscard]] bool Append(const float* interleaved, int64_t count, std::string& error);
    [[nodiscard]] bool SendFrame(std::string& error);

    Mp4Muxer* m_muxer = nullptr;
    AVStream* m_stream = nullptr;
    av::CodecCtx m_codec;
    av::Frame m_frame;
    av::Packet m_packet;
    int m_channels = 0;
    int m_frameSize = 0;
    int m_filled = 0;         // samples per channel already in m_frame
    int64_t m_frameStart = 0; // time-line index of m_frame's first sample
};

} // namespace zorvane::platform
