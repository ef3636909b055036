/*
 * Owns the output context and the temporary file behind one MP4, from container setup to the final
 * rename. The calls go Init, AddStream, Open, EncodeAndWrite per frame, then Complete or Discard.
 * Two flags carry the state: one says the file handle needs closing, the other that the outcome is
 * settled, so cleanup takes effect only once.
 */
#include "platform/video/Mp4Muxer.hpp"

#include <filesystem>
#include <system_error>

namespace zorvane::platform {

using av::Failure;

// The path is read from m_file, not from the parameter, which has been moved from by then; this
// relies on m_file being declared first.
Mp4Muxer::Mp4Muxer(RecordingFile file) : m_file(std::move(file)), m_temporaryPath(m_file.TemporaryPath()) {}

Mp4Muxer::~Mp4Muxer()
{
    Discard();
}

bool Mp4Muxer::Init(std::string& error)
{
    AVFormatContext* raw = nullptr;
    // The temporary name does not end in .mp4, so the muxer is named.
    const int status = avformat_alloc_output_context2(&raw, nullptr, "mp4", m_temporaryPath.c_str());
    // Taken over before the check, so a failed return needs no cleanup of its own.
    m_output.reset(raw);
    if (status < 0 || !raw) {
        error = Failure("no mp4 muxer", status);
        return false;
    }
    return true;
}

AVStream* Mp4Muxer::AddStream()
{
    return avformat_new_stream(m_output.get(), nullptr);
}

// Must be asked before an encoder is opened, since the codec flag it leads to only counts at that
// moment.
bool Mp4Muxer::NeedsGlobalHeader() const
{
    return m_output->oformat->flags & AVFMT_GLOBALHEADER;
}

bool Mp4Muxer::Open(std::string& error)
{
    int status = avio_open(&m_output->pb, m_temporaryPath.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        error = Failure("cannot create '" + m_temporaryPath + "'", status);
        return false;
    }
    // Set before the header is written, so that Discard also closes the file when the header
    // fails.
    m_fileOpen = true;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    // The muxer may change each stream's time base here; packets are rescaled to it.
    status = avformat_write_header(m_output.get(), &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (status < 0) {
        error = Failure("cannot write the header", status);
        return false;
    }
    return true;
}

bool Mp4Muxer::EncodeAndWrite(AVCodecContext& codec, const AVStream& stream, AVPacket& packet, const AVFrame* frame,
                              std::string& error)
{
    // A failed send skips the loop and ends at the shared error below.
    int status = avcodec_send_frame(&codec, frame);
    while (status >= 0) {
        status = avcodec_receive_packet(&codec, &packet);
        // EAGAIN means the encoder wants another frame, EOF that a flush has drained it; both are
        // normal ends.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) break;
        // With a codec time base of 1/30 and a stream time base of 1/15360, a timestamp of 2
        // becomes 1024.
        av_packet_rescale_ts(&packet, codec.time_base, stream.time_base);
        packet.stream_index = stream.index;
        // Held for one packet's write only, so the encoding itself still overlaps between the
        // streams' threads.
        const std::lock_guard lock(m_writeMutex);
        // The packet is now blank: av_interleaved_write_frame takes its contents.
        if ((status = av_interleaved_write_frame(m_output.get(), &packet)) < 0) {
            error = Failure("cannot write to '" + m_temporaryPath + "'", status);
            return false;
        }
    }
    error = Failure(std::string("cannot encode ") + codec.codec->name, status);
    return false;
}

bool Mp4Muxer::Complete(std::string& error)
{
    int status = av_write_trailer(m_output.get());
    if (status < 0) error = Failure("cannot finish '" + m_temporaryPath + "'", status);
    // Closed even after a failed trailer; a close error is reported only if the trailer succeeded,
    // which keeps the first cause.
    const int closed = avio_closep(&m_output->pb);
    m_fileOpen = false;
    if (status >= 0 && closed < 0) {
        status = closed;
        error = Failure("cannot close '" + m_temporaryPath + "'", closed);
    }
    // The rename is tried only on a fully written and closed file.
    if (status < 0 || !m_file.Publish(error)) {
        Discard();
        return false;
    }
    m_done = true;
    return true;
}

void Mp4Muxer::Discard()
{
    // Makes the destructor's call harmless after Complete or an earlier Discard.
    if (m_done) return;
    m_done = true;
    if (m_fileOpen) avio_closep(&m_output->pb);
    m_fileOpen = false;
    std::error_code ignored;
    std::filesystem::remove(m_temporaryPath, ignored); // created by RecordingFile::Claim, so ours
}

} // namespace zorvane::platform
