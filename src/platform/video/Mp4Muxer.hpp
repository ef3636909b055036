#pragma once

#include "platform/video/AvHandles.hpp"
#include "platform/video/RecordingFile.hpp"
#include "platform/video/VideoEncoder.hpp"

#include <mutex>
#include <string>

namespace zorvane::platform {

// The MP4 container of one recording, written to the file's temporary name (already created)
// and moved to a final name only by Complete. Streams are added and their encoders opened before Open; after it,
// EncodeAndWrite may run on one thread per stream at once.
class Mp4Muxer {
public:
    explicit Mp4Muxer(RecordingFile file);
    ~Mp4Muxer(); // Discard() unless Complete succeeded
    Mp4Muxer(const Mp4Muxer&) = delete;
    Mp4Muxer& operator=(const Mp4Muxer&) = delete;

    [[nodiscard]] bool Init(std::string& error);
    [[nodiscard]] AVStream* AddStream();
    // The one H.264 stream, described by its encoder.
    [[nodiscard]] bool AddVideoStream(const VideoStreamInfo& info, std::string& error);
    [[nodiscard]] bool NeedsGlobalHeader() const;
    // Opens the temporary file and writes the header, asking for the index at the front.
    [[nodiscard]] bool Open(std::string& error);

    // Sends a frame (null flushes) and writes every packet the encoder returns.
    [[nodiscard]] bool EncodeAndWrite(AVCodecContext& codec, const AVStream& stream, AVPacket& packet,
                                      const AVFrame* frame, std::string& error);

    // A packet of the video stream, timed in its frames.
    [[nodiscard]] bool WriteVideo(const EncodedPacket& packet, std::string& error);

    // After every stream is flushed: the trailer (which moves the index to the front), closing,
    // and the rename, to a free name. On failure nothing is left under either name.
    [[nodiscard]] bool Complete(std::string& error);
    [[nodiscard]] const std::string& FinalPath() const { return m_file.FinalPath(); }
    void Discard();

private:
    [[nodiscard]] bool Write(AVPacket& packet, std::string& error);

    RecordingFile m_file;
    std::string m_temporaryPath;
    ffmpeg::Output m_output; // the file is closed by Complete or Discard
    std::mutex m_writeMutex; // one av_interleaved_write_frame at a time
    AVStream* m_video = nullptr;
    AVRational m_videoTimeBase{1, 30}; // of the encoder's timestamps
    av::Packet m_videoPacket;
    bool m_fileOpen = false;
    bool m_done = false; // completed or discarded
};

} // namespace zorvane::platform
