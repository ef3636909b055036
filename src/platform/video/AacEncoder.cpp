/*
 * Turns interleaved float samples into AAC packets for the muxer. Open finds the codec, adds a
 * stream, configures and opens the encoder, then sizes one reusable frame to match it. Add places
 * each buffer on the time line and passes samples or silence to Append, which fills the frame and
 * lets SendFrame encode it when full. Flush completes the last frame and drains the encoder, so it
 * must follow the last Add.
 */
#include "platform/video/AacEncoder.hpp"

#include "platform/video/Mp4Muxer.hpp"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace zorvane::platform {

using av::Failure;

bool AacEncoder::Open(const Mp4WriterConfig& config, Mp4Muxer& muxer, std::string& error)
{
    m_muxer = &muxer;
    m_channels = config.channelCount;
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) {
        error = Failure("this FFmpeg has no aac encoder");
        return false;
    }
    m_stream = muxer.AddStream();
    m_codec.reset(avcodec_alloc_context3(codec));
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_stream || !m_codec || !m_frame || !m_packet) {
        error = Failure("out of memory");
        return false;
    }
    if (!Configure(*codec, config, error)) return false;
    // The fast coder takes a third of the default's time and, at our bit rate, leaves less error
    // in every octave band below 8 kHz (equal above) on the demo song (bench/aac_quality.sh).
    AVDictionary* options = nullptr;
    av_dict_set(&options, "aac_coder", "fast", 0);
    int status = avcodec_open2(m_codec.get(), codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (status < 0) {
        error = Failure("cannot open the aac encoder for " + std::to_string(config.channelCount) + " channels", status);
        return false;
    }
    if ((status = avcodec_parameters_from_context(m_stream->codecpar, m_codec.get())) < 0) {
        error = Failure("cannot set the audio stream's parameters", status);
        return false;
    }
    m_stream->time_base = m_codec->time_base;
    // The encoder sets its frame_size while opening, so the frame can only be sized now.
    return PrepareFrame(error);
}

bool AacEncoder::Configure(const AVCodec& codec, const Mp4WriterConfig& config, std::string& error)
{
    // A null list means the codec names no limits; otherwise a zero ends the list.
    bool rateSupported = !codec.supported_samplerates;
    for (const int* r = codec.supported_samplerates; r && *r; ++r) rateSupported |= *r == config.sampleRate;
    if (!rateSupported) {
        error = Failure("AAC does not take " + std::to_string(config.sampleRate) + " Hz");
        return false;
    }
    AVCodecContext& c = *m_codec;
    c.sample_fmt = AV_SAMPLE_FMT_FLTP; // the native encoder's only format
    c.sample_rate = config.sampleRate;
    av_channel_layout_default(&c.ch_layout, config.channelCount);
    c.bit_rate = config.audioBitRate;
    c.profile = FF_PROFILE_AAC_LOW;
    // One tick per sample, so a sample index serves directly as a timestamp.
    c.time_base = AVRational{1, config.sampleRate};
    // The flag puts the codec's setup data in extradata instead of the packets, and must be set
    // before the codec is opened.
    if (m_muxer->NeedsGlobalHeader()) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return true;
}

bool AacEncoder::PrepareFrame(std::string& error)
{
    // The encoder takes exactly frame_size samples per frame (1024 for AAC).
    m_frameSize = m_codec->frame_size;
    m_frame->format = m_codec->sample_fmt;
    m_frame->sample_rate = m_codec->sample_rate;
    m_frame->nb_samples = m_frameSize;
    int status = av_channel_layout_copy(&m_frame->ch_layout, &m_codec->ch_layout);
    if (status >= 0) status = av_frame_get_buffer(m_frame.get(), 0);
    if (status < 0) {
        error = Failure("cannot allocate an audio frame", status);
        return false;
    }
    return true;
}

bool AacEncoder::Add(std::span<const float> interleaved, int64_t firstSampleIndex, std::string& error)
{
    const int64_t count = static_cast<int64_t>(interleaved.size()) / m_channels;
    // With m_frameStart 1024 and m_filled 100, next is 1124. A buffer starting at 1200 gets 76
    // samples of silence first; one of 480 samples starting at 1000 loses its first 124 and
    // appends 356.
    const int64_t next = m_frameStart + m_filled;
    if (firstSampleIndex > next && !Append(nullptr, firstSampleIndex - next, error)) return false;
    const int64_t skip = std::max<int64_t>(0, next - firstSampleIndex);
    if (skip >= count) return true;
    return Append(interleaved.data() + skip * m_channels, count - skip, error);
}

bool AacEncoder::Flush(std::string& error)
{
    // An empty frame needs no padding. The null frame below then tells the encoder to give up the
    // packets it still holds.
    if (m_filled > 0 && !Append(nullptr, m_frameSize - m_filled, error)) return false;
    return m_muxer->EncodeAndWrite(*m_codec, *m_stream, *m_packet, nullptr, error);
}

bool AacEncoder::Append(const float* interleaved, int64_t count, std::string& error)
{
    // Each pass fills at most the rest of one frame: 2500 samples arriving with 1000 of 1024
    // filled go in as 24, 1024, 1024 and 428.
    while (count > 0) {
        // The encoder may still hold a reference to the frame it was last given.
        const int status = m_filled == 0 ? av_frame_make_writable(m_frame.get()) : 0;
        if (status < 0) {
            error = Failure("audio frame not writable", status);
            return false;
        }
        const int n = static_cast<int>(std::min<int64_t>(count, m_frameSize - m_filled));
        for (int c = 0; c < m_channels; ++c) {
            float* plane = reinterpret_cast<float*>(m_frame->data[c]) + m_filled;
            if (!interleaved) {
                std::fill_n(plane, n, 0.0f);
                continue;
            }
            // The frame holds one plane per channel, so every m_channels-th input value belongs to
            // plane c.
            for (int i = 0; i < n; ++i) plane[i] = interleaved[static_cast<size_t>(i) * m_channels + c];
        }
        m_filled += n;
        count -= n;
        if (interleaved) interleaved += static_cast<size_t>(n) * m_channels;
        // Sending as soon as the frame is full keeps m_filled below m_frameSize between passes, so
        // n is at least 1 and the loop ends.
        if (m_filled == m_frameSize && !SendFrame(error)) return false;
    }
    return true;
}

bool AacEncoder::SendFrame(std::string& error)
{
    m_frame->pts = m_frameStart;
    m_frameStart += m_frameSize;
    m_filled = 0;
    return m_muxer->EncodeAndWrite(*m_codec, *m_stream, *m_packet, m_frame.get(), error);
}

} // namespace zorvane::platform
