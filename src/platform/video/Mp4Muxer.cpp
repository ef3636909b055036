/*
 * Gathers encoded packets into an mp4 at a temporary path and has the RecordingFile publish it
 * once it is complete. Init comes first, then the streams are added, then Open writes the header;
 * packets may follow only after that, and Complete ends the file. They come from an FFmpeg codec
 * through EncodeAndWrite or already encoded through WriteVideo, and both paths meet in Write,
 * where a mutex lets encoders on different threads share the output. An unfinished file is removed
 * by Discard, at the latest from the destructor.
 */
#include "platform/video/Mp4Muxer.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zorvane::platform {

using av::Failure;

// The path is read from m_file, not from the parameter, which has been moved from; m_file must
// therefore stay declared before m_temporaryPath.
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
    m_fileOpen = true;
    AVDictionary* options = nullptr;
    // Moves the index to the front of the file so playback can start before all of it is loaded.
    // This rewrites the data during the trailer, so Complete takes longer for a long recording.
    av_dict_set(&options, "movflags", "+faststart", 0);
    // The muxer may change each stream's time base here; packets are rescaled to it.
    status = avformat_write_header(m_output.get(), &options);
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
    // A null frame starts the drain: the codec then gives up the packets it still holds until
    // AVERROR_EOF. EAGAIN only means it wants another frame, so both count as success, and one
    // frame may yield no packet or several.
    int status = avcodec_send_frame(&codec, frame);
    while (status >= 0) {
        status = avcodec_receive_packet(&codec, &packet);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) break;
        // From codec ticks to stream ticks: with 1/30 and 1/15360, a pts of 2 becomes 1024.
        av_packet_rescale_ts(&packet, codec.time_base, stream.time_base);
        packet.stream_index = stream.index;
        if (!Write(packet, error)) return false;
    }
    error = Failure(std::string("cannot encode ") + codec.codec->name, status);
    return false;
}

bool Mp4Muxer::AddVideoStream(const VideoStreamInfo& info, std::string& error)
{
    m_video = AddStream();
    m_videoPacket.reset(av_packet_alloc());
    if (!m_video || !m_videoPacket) {
        error = Failure("out of memory");
        return false;
    }
    AVCodecParameters& p = *m_video->codecpar;
    p.codec_type = AVMEDIA_TYPE_VIDEO;
    p.codec_id = AV_CODEC_ID_H264;
    p.format = AV_PIX_FMT_YUV420P;
    p.width = info.width;
    p.height = info.height;
    p.profile = info.profile;
    p.level = info.level;
    p.bit_rate = info.bitRate;
    p.video_delay = info.reorderFrames;
    p.sample_aspect_ratio = AVRational{0, 1};
    // Every encoder is fed the pictures of one conversion: BT.709, limited range.
    p.color_range = AVCOL_RANGE_MPEG;
    p.color_primaries = AVCOL_PRI_BT709;
    p.color_trc = AVCOL_TRC_BT709;
    p.color_space = AVCOL_SPC_BT709;
    const size_t size = info.header.size();
    // Allocated with FFmpeg's allocator because the stream's parameters own it and free it. The
    // zeroed padding is required, as FFmpeg's readers may run past the end.
    p.extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!p.extradata) {
        error = Failure("out of memory");
        return false;
    }
    std::copy(info.header.begin(), info.header.end(), p.extradata);
    p.extradata_size = static_cast<int>(size);
    // One tick is one frame: at 30000/1001 fps it lasts 1001/30000 s. Kept apart from the stream's
    // own time base, which Open may change, so that WriteVideo still knows the unit its timestamps
    // came in.
    m_videoTimeBase = AVRational{info.frameRate.den, info.frameRate.num};
    m_video->time_base = m_videoTimeBase;
    m_video->avg_frame_rate = AVRational{info.frameRate.num, info.frameRate.den};
    return true;
}

bool Mp4Muxer::WriteVideo(const EncodedPacket& packet, std::string& error)
{
    AVPacket& p = *m_videoPacket;
    av_packet_unref(&p); // blank unless a write failed
    if (const int status = av_new_packet(&p, static_cast<int>(packet.data.size())); status < 0) {
        error = Failure("cannot write to '" + m_temporaryPath + "'", status);
        return false;
    }
    std::copy(packet.data.begin(), packet.data.end(), p.data);
    p.pts = packet.pts;
    p.dts = packet.dts;
    p.duration = packet.duration;
    if (packet.key) p.flags |= AV_PKT_FLAG_KEY;
    av_packet_rescale_ts(&p, m_videoTimeBase, m_video->time_base);
    p.stream_index = m_video->index;
    return Write(p, error);
}

bool Mp4Muxer::Write(AVPacket& packet, std::string& error)
{
    const std::lock_guard lock(m_writeMutex);
    // The packet is now blank: av_interleaved_write_frame takes its contents.
    if (const int status = av_interleaved_write_frame(m_output.get(), &packet); status < 0) {
        error = Failure("cannot write to '" + m_temporaryPath + "'", status);
        return false;
    }
    return true;
}

bool Mp4Muxer::Complete(std::string& error)
{
    int status = av_write_trailer(m_output.get());
    if (status < 0) error = Failure("cannot finish '" + m_temporaryPath + "'", status);
    const int closed = avio_closep(&m_output->pb);
    m_fileOpen = false;
    // Closing flushes the last buffered bytes, so its failure also spoils the file; an earlier
    // trailer error is kept as the cause.
    if (status >= 0 && closed < 0) {
        status = closed;
        error = Failure("cannot close '" + m_temporaryPath + "'", closed);
    }
    if (status < 0 || !m_file.Publish(error)) {
        Discard();
        return false;
    }
    m_done = true;
    return true;
}

void Mp4Muxer::Discard()
{
    // Complete sets this after publishing and Discard on its first run, so the destructor leaves a
    // finished file alone and cleans up only once.
    if (m_done) return;
    m_done = true;
    if (m_fileOpen) avio_closep(&m_output->pb);
    m_fileOpen = false;
    std::error_code ignored;
    std::filesystem::remove(m_temporaryPath, ignored); // created by RecordingFile::Claim, so ours
}

} // namespace zorvane::platform
