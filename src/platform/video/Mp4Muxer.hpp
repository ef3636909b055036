#pragma once

#include "platform/video/AvHandles.hpp"

#include <memory>
#include <mutex>
#include <string>

namespace zorvane::platform {

// The MP4 container of one recording, written under a temporary name and moved to its final
// name only by Complete. Streams are added and their encoders opened before Open; after it,
// EncodeAndWrite may run on one thread per stream at once.
class Mp4Muxer {
public:
    Mp4Muxer(std::string temporaryPath, std::string finalPath);
    ~Mp4Muxer(); // Discard() unless Complete succeeded
    Mp4Muxer(const Mp4Muxer&) = delete;
    Mp4Muxer& operator=(const Mp4Muxer&) = delete;

    [[nodiscard]] bool Init(std::string& error);
    [[nodiscard]] AVStream* AddStream();
    [[nodiscard]] bool NeedsGlobalHeader() const;
    // Creates the temporary file and writes the header, asking for the index at the front.
    [[nodiscard]] bool Open(std::string& error);

    // Sends a frame (null flushes) and writes every packet the encoder returns.
    [[nodiscard]] bool EncodeAndWrite(AVCodecContext& codec, const AVStream& stream, AVPacket& packet,
                                      const AVFrame* frame, std::string& error);

    // After every stream is flushed: the trailer (which moves the index to the front), closing,
    // and the rename. On failure nothing is left under either name.
    [[nodiscard]] bool Complete(std::string& error);
    void Discard();

private:
    struct OutputFree {
        void operator()(AVFormatContext* c) const { avformat_free_context(c); }
    };

    std::string m_temporaryPath;
    std::string m_finalPath;
    std::unique_ptr<AVFormatContext, OutputFree> m_output;
    std::mutex m_writeMutex; // one av_interleaved_write_frame at a time
    bool m_fileOpen = false;
    bool m_created = false; // the temporary file is ours to remove
    bool m_done = false;    // completed or discarded
};

} // namespace zorvane::platform
