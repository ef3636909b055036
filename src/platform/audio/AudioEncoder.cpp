/*
 * Encodes interleaved float PCM into a compressed or plain audio file through FFmpeg. A table row
 * chosen by format names the encoder, the muxer and the bit rate, and one AudioFileWriter is then
 * taken through Open, WriteAll and Finish, stopping at the first failure. Samples are cut into
 * frames of the encoder's size, converted to its sample format and sent, and the packets that come
 * back go to the muxer on a different clock. Failures travel as false with a text in the caller's
 * string, and a failed encode leaves no file behind.
 */
#include "platform/audio/AudioEncoder.hpp"

#include "platform/audio/FfmpegPtr.hpp"

#include <algorithm>
#include <filesystem>

namespace zorvane::platform {
namespace {

using namespace ffmpeg;

struct FormatRow {
    const char* encoder;
    const char* muxer;
    const char* extension;
    int64_t bitRate; // 0: lossless
};

const FormatRow& RowOf(AudioFileFormat format)
{
    // Indexed by the enum's value, so the rows must keep the order of AudioFileFormat: M4a has
    // value 3 and picks the fourth row, "aac" in "ipod". A new format needs its row at the
    // matching place.
    static const FormatRow rows[] = {
        {"pcm_s16le", "wav", ".wav", 0}, {"flac", "flac", ".flac", 0},         {"libmp3lame", "mp3", ".mp3", 128000},
        {"aac", "ipod", ".m4a", 128000}, {"libvorbis", "ogg", ".ogg", 128000}, {"libopus", "opus", ".opus", 128000},
    };
    return rows[static_cast<int>(format)];
}

// Returns false so that a caller can fail in one statement. A negative status appends FFmpeg's
// text for it; the default 0 leaves the message as given.
bool Refuse(std::string& error, const std::string& what, int status = 0)
{
    error = "Audio encode: " + what + (status < 0 ? ": " + ErrorText(status) : std::string());
    return false;
}

// One file, written in the order of FFmpeg's doc/examples/mux.c: muxer, encoder, stream
// parameters, IO, header, frames, flush, trailer.
class AudioFileWriter {
public:
    bool Open(const std::string& path, const PcmAudio& audio, const FormatRow& row, std::string& error)
    {
        AVFormatContext* raw = nullptr;
        int status = avformat_alloc_output_context2(&raw, nullptr, row.muxer, path.c_str());
        if (status < 0 || !raw) return Refuse(error, std::string("no muxer ") + row.muxer, status);
        m_out.reset(raw);
        const AVCodec* codec = avcodec_find_encoder_by_name(row.encoder);
        if (!codec) return Refuse(error, std::string("no encoder ") + row.encoder);
        m_stream = avformat_new_stream(m_out.get(), nullptr);
        m_codec.reset(avcodec_alloc_context3(codec));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        if (!m_stream || !m_codec || !m_frame || !m_packet) return Refuse(error, "out of memory");
        // Must come before avcodec_open2, which reads these settings and fixes them for the
        // encoder's lifetime.
        if (!ConfigureCodec(*codec, audio, row, error)) return false;
        if ((status = avcodec_open2(m_codec.get(), codec, nullptr)) < 0)
            return Refuse(error, "cannot open encoder", status);
        // Copied after the encoder is open, because opening it can produce the codec headers that
        // the muxer has to store in the file.
        if ((status = avcodec_parameters_from_context(m_stream->codecpar, m_codec.get())) < 0)
            return Refuse(error, "cannot set stream parameters", status);
        m_stream->time_base = m_codec->time_base;
        // Muxers flagged AVFMT_NOFILE do their own IO and must not be given a file handle.
        if (!(m_out->oformat->flags & AVFMT_NOFILE) &&
            (status = avio_open(&m_out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
            return Refuse(error, "cannot create '" + path + "'", status);
        // The muxer may change the stream's time base here; packets are rescaled to it.
        if ((status = avformat_write_header(m_out.get(), nullptr)) < 0)
            return Refuse(error, "cannot write header", status);
        // Left until the encoder is open, since its frame_size is not known earlier.
        return PrepareFrames(audio, *codec, error);
    }

    // Walks the song in steps of m_frameSize. With 2500 frames and a size of 1024, the passes take
    // 1024, 1024 and 452 frames, so a short count can occur in the last pass alone.
    bool WriteAll(const PcmAudio& audio, std::string& error)
    {
        const int channels = audio.channels;
        const int64_t total = audio.FrameCount();
        for (int64_t offset = 0; offset < total; offset += m_frameSize) {
            const int count = static_cast<int>(std::min<int64_t>(m_frameSize, total - offset));
            // The encoder may still hold a reference to the buffer sent in the previous pass. This
            // gives the frame a new buffer in that case, so that queued samples are not
            // overwritten.
            int status = av_frame_make_writable(m_frame.get());
            if (status < 0) return Refuse(error, "frame not writable", status);
            // Interleaved input is a single plane, so one pointer is enough, whatever the channel
            // count.
            const auto* in = reinterpret_cast<const uint8_t*>(audio.samples.data() + offset * channels);
            const int got = swr_convert(m_swr.get(), m_frame->data, m_frameSize, &in, count);
            if (got < 0) return Refuse(error, "cannot convert samples", got);
            int frames = got;
            // An encoder that takes full frames only gets the rest as silence: 452 frames of 1024
            // are followed by 572 silent ones, and the frame counts as 1024.
            if (got < m_frameSize && m_fullFramesOnly) {
                av_samples_set_silence(m_frame->data, got, m_frameSize - got, channels, m_codec->sample_fmt);
                frames = m_frameSize;
            }
            m_frame->nb_samples = frames;
            // Timestamps count samples per channel, as the codec's time base is one sample: at
            // 48000 Hz, a pts of 48000 is one second.
            m_frame->pts = m_pts;
            m_pts += frames;
            if (!Send(m_frame.get(), error)) return false;
        }
        return true;
    }

    bool Finish(std::string& error)
    {
        // Encoders may hold frames back for look-ahead. They have to come out before the trailer,
        // which completes the file.
        if (!Send(nullptr, error)) return false;
        const int status = av_write_trailer(m_out.get());
        return status >= 0 || Refuse(error, "cannot write trailer", status);
    }

private:
    bool ConfigureCodec(const AVCodec& codec, const PcmAudio& audio, const FormatRow& row, std::string& error)
    {
        AVCodecContext& c = *m_codec;
        // Takes the first sample format the encoder lists; the converter set up in PrepareFrames
        // turns the float input into it.
        c.sample_fmt = codec.sample_fmts ? codec.sample_fmts[0] : AV_SAMPLE_FMT_FLT;
        // The list ends with a zero, and a null list means the encoder states no restriction.
        // Nothing here resamples, so a rate that is not listed is refused.
        if (codec.supported_samplerates) {
            bool supported = false;
            for (const int* r = codec.supported_samplerates; *r; ++r) supported |= *r == audio.sampleRate;
            if (!supported)
                return Refuse(error,
                              row.encoder + std::string(" does not take ") + std::to_string(audio.sampleRate) + " Hz");
        }
        c.sample_rate = audio.sampleRate;
        av_channel_layout_default(&c.ch_layout, audio.channels);
        c.bit_rate = row.bitRate;
        c.time_base = AVRational{1, audio.sampleRate};
        // Some containers keep the codec headers once in the file header instead of in the
        // packets. The encoder has to know this before it is opened.
        if (m_out->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        return true;
    }

    // Settles the frame size, then allocates the one reused frame and the converter to match it.
    bool PrepareFrames(const PcmAudio& audio, const AVCodec& codec, std::string& error)
    {
        const bool variable = codec.capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
        // Encoders without a fixed size, such as PCM, report 0 and get 4096 frames a time.
        m_frameSize = (variable || m_codec->frame_size <= 0) ? 4096 : m_codec->frame_size;
        // Padding is needed only where the size is fixed and the encoder does not accept a shorter
        // last frame.
        m_fullFramesOnly =
            !variable && m_codec->frame_size > 0 && !(codec.capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
        m_frame->format = m_codec->sample_fmt;
        m_frame->sample_rate = m_codec->sample_rate;
        // av_frame_get_buffer works out the buffer size from the format, the sample count and the
        // layout, so all three are set before it.
        m_frame->nb_samples = m_frameSize;
        int status = av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout);
        if (status >= 0) status = av_frame_get_buffer(m_frame.get(), 0);
        if (status < 0) return Refuse(error, "cannot allocate a frame", status);
        AVChannelLayout in{};
        av_channel_layout_default(&in, audio.channels);
        SwrContext* raw = nullptr;
        // The same rate on both sides: only the sample format and its packing change, so a call
        // gives back as many frames as it was fed.
        status = swr_alloc_set_opts2(&raw, &m_codec->ch_layout, m_codec->sample_fmt, audio.sampleRate, &in,
                                     AV_SAMPLE_FMT_FLT, audio.sampleRate, 0, nullptr);
        av_channel_layout_uninit(&in);
        m_swr.reset(raw);
        if (status >= 0) status = swr_init(m_swr.get());
        return status >= 0 || Refuse(error, "cannot convert samples", status);
    }

    // A null frame flushes the encoder.
    bool Send(const AVFrame* frame, std::string& error)
    {
        int status = avcodec_send_frame(m_codec.get(), frame);
        if (status < 0) return Refuse(error, "cannot encode", status);
        // Reads until the encoder wants more input, which leaves it ready for the next frame. One
        // frame may yield no packet or several; after a flush the loop ends with AVERROR_EOF.
        for (;;) {
            status = avcodec_receive_packet(m_codec.get(), m_packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
            if (status < 0) return Refuse(error, "cannot encode", status);
            // The encoder counts in samples, the stream in the muxer's units: with a stream time
            // base of 1/1000, a pts of 48000 at 48000 Hz becomes 1000.
            av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            // Takes the packet's reference: the packet is now blank.
            status = av_interleaved_write_frame(m_out.get(), m_packet.get());
            if (status < 0) return Refuse(error, "cannot write a packet", status);
        }
    }

    Output m_out;
    CodecCtx m_codec;
    AVStream* m_stream = nullptr; // owned by m_out
    Frame m_frame;
    Packet m_packet;
    Swr m_swr;
    int m_frameSize = 0;
    bool m_fullFramesOnly = false;
    // Samples per channel sent so far, silence included; the next frame's timestamp.
    int64_t m_pts = 0;
};

} // namespace

const char* FileExtension(AudioFileFormat format)
{
    return RowOf(format).extension;
}

bool AudioEncoderAvailable(AudioFileFormat format)
{
    const FormatRow& row = RowOf(format);
    return avcodec_find_encoder_by_name(row.encoder) && av_guess_format(row.muxer, nullptr, nullptr);
}

bool EncodeAudioFile(const std::string& path, const PcmAudio& audio, AudioFileFormat format, std::string& error)
{
    if (audio.channels < 1 || audio.sampleRate < 1) return Refuse(error, "no audio to encode");
    bool ok = false;
    {
        // The inner block destroys the writer before the removal below, as Windows does not delete
        // a file that is still open.
        AudioFileWriter writer;
        ok = writer.Open(path, audio, RowOf(format), error) && writer.WriteAll(audio, error) && writer.Finish(error);
    }
    if (!ok) {
        std::error_code ignored;
        // The overload with an error code does not throw, so the reason already in `error` reaches
        // the caller.
        std::filesystem::remove(path, ignored);
    }
    return ok;
}

} // namespace zorvane::platform
