/*
 * Decodes the audio stream of one file step by step into PCM, reading the bytes through the
 * caller's callbacks. Open sets up the demuxer, the codec, a PacketDecoder and a PcmSink, and must
 * succeed before the other calls. Step then reads packets, PacketDecoder turns them into frames,
 * and the sink converts those and appends them to Pending, which the caller empties. Hard failures
 * come back as false with a text, while damaged packets are remembered and skipped; once decoding
 * has ended, EndError weighs up whether the result is acceptable.
 */
#include "platform/audio/DecodePass.hpp"

#include <algorithm>
#include <limits>

namespace zorvane::platform {

using namespace ffmpeg;

namespace {

constexpr int kIoBufferSize = 64 * 1024;
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;

bool Refuse(std::string& error, std::string why)
{
    error = std::move(why);
    return false;
}

// Frames the container says the stream holds, when it says so from its own header (WAV data
// size, FLAC stream info, MP4 sample tables, an MP3 Xing header); 0 when it only guesses.
int64_t DeclaredFrames(const AVFormatContext& format, const AVStream& stream)
{
    const int rate = stream.codecpar->sample_rate;
    if (format.duration_estimation_method != AVFMT_DURATION_FROM_STREAM || stream.duration == AV_NOPTS_VALUE ||
        stream.duration <= 0 || rate <= 0)
        return 0;
    // From stream units to samples: a duration of 2500 in units of 1/1000 second at 44100 Hz is
    // 110250 frames.
    return av_rescale_q(stream.duration, stream.time_base, AVRational{1, rate});
}

} // namespace

// Converts decoded frames to interleaved float at the rate and channel count of the first
// frame, up to a cap; what it converted waits in Pending() until the caller takes it.
class PcmSink {
public:
    // The options are held by reference and must outlive the sink.
    PcmSink(const DecodeOptions& options, int64_t reserveFrames) : m_options(options), m_reserve(reserveFrames) {}
    ~PcmSink() { av_channel_layout_uninit(&m_inLayout); }
    PcmSink(const PcmSink&) = delete;
    PcmSink& operator=(const PcmSink&) = delete;

    bool Add(const AVFrame& frame, std::string& error)
    {
        // A stream can change its format, rate or layout midway. The converter is then rebuilt for
        // the new input, while the output stays as the first frame set it.
        if (!m_swr || !SameInput(frame)) {
            if (!Configure(frame, error)) return false;
        }
        // extended_data also reaches planar channels beyond the eight that fit in data.
        return Convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples, error);
    }
    // Without a converter no frame has arrived, so there is nothing to flush.
    bool Flush(std::string& error) { return !m_swr || Convert(nullptr, 0, error); }

    [[nodiscard]] bool Full() const { return m_full; }
    [[nodiscard]] int64_t Frames() const { return m_total; }
    [[nodiscard]] int SampleRate() const { return m_pcm.sampleRate; }
    [[nodiscard]] bool SixteenBit() const { return m_sixteen; }
    PcmAudio& Pending() { return m_pcm; }

private:
    [[nodiscard]] bool SameInput(const AVFrame& frame) const
    {
        return frame.format == m_inFormat && frame.sample_rate == m_inRate &&
               av_channel_layout_compare(&frame.ch_layout, &m_inLayout) == 0;
    }

    void Start(const AVFrame& frame)
    {
        const int channels = frame.ch_layout.nb_channels;
        m_pcm.channels = channels;
        m_pcm.sampleRate = frame.sample_rate;
        // The tighter limit wins. With the default options, 44100 Hz stereo stops at 1200 seconds,
        // or 52920000 frames, but eight channels at 48000 Hz stop at 115200000 / 8 = 14400000
        // frames, which is 300 seconds.
        const double bySeconds = m_options.maxSeconds * frame.sample_rate;
        m_capFrames =
            std::max<int64_t>(0, std::min<int64_t>(static_cast<int64_t>(bySeconds), m_options.maxSamples / channels));
        const auto format = static_cast<AVSampleFormat>(frame.format);
        // Planar and packed variants hold the same samples, so planar 16-bit counts as 16-bit too.
        const AVSampleFormat packed = av_get_packed_sample_fmt(format);
        m_sixteen = m_options.keepSixteenBit && (packed == AV_SAMPLE_FMT_S16 || packed == AV_SAMPLE_FMT_U8);
        const auto room = static_cast<size_t>(std::min(m_capFrames, m_reserve) * channels);
        m_sixteen ? m_pcm.samples16.reserve(room) : m_pcm.samples.reserve(room);
    }

    bool Configure(const AVFrame& frame, std::string& error)
    {
        // Zero channels means that this is the first frame, which is checked and then fixes the
        // output's rate, channels and sample type.
        if (m_pcm.channels == 0) {
            const int channels = frame.ch_layout.nb_channels;
            if (channels < 1 || channels > kMaxChannels) return Refuse(error, "unsupported channel count");
            if (frame.sample_rate < 1 || frame.sample_rate > kMaxSampleRate) return Refuse(error, "unsupported rate");
            Start(frame);
        }
        av_channel_layout_uninit(&m_inLayout);
        if (av_channel_layout_copy(&m_inLayout, &frame.ch_layout) < 0) return Refuse(error, "out of memory");
        m_inFormat = frame.format;
        m_inRate = frame.sample_rate;

        // A layout of unknown order cannot be mapped; treat it as the default one of its size.
        AVChannelLayout in{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, frame.ch_layout.nb_channels);
        else av_channel_layout_copy(&in, &frame.ch_layout);
        AVChannelLayout out{};
        av_channel_layout_default(&out, m_pcm.channels);
        SwrContext* raw = nullptr;
        // Samples of 16 bits or fewer convert to float exactly; kept as they are, they take half.
        int status =
            swr_alloc_set_opts2(&raw, &out, m_sixteen ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT, m_pcm.sampleRate, &in,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        // Also replaces the converter of the previous input format, if there was one.
        m_swr.reset(raw);
        if (status >= 0) status = swr_init(m_swr.get());
        if (status < 0) return Refuse(error, "cannot convert samples: " + ErrorText(status));
        return true;
    }

    bool Convert(const uint8_t** in, int inCount, std::string& error)
    {
        return m_sixteen ? ConvertInto(m_pcm.samples16, in, inCount, error)
                         : ConvertInto(m_pcm.samples, in, inCount, error);
    }

    template <class Sample>
    bool ConvertInto(std::vector<Sample>& samples, const uint8_t** in, int inCount, std::string& error)
    {
        // An upper bound that includes samples the converter still holds. The vector grows by it
        // and is cut back below to what really came out.
        const int room = swr_get_out_samples(m_swr.get(), inCount);
        if (room < 0) return Refuse(error, "cannot convert samples: " + ErrorText(room));
        const size_t channels = static_cast<size_t>(m_pcm.channels);
        const size_t old = samples.size();
        samples.resize(old + static_cast<size_t>(room) * channels);
        // Taken after the resize, which may move the storage.
        auto* out = reinterpret_cast<uint8_t*>(samples.data() + old);
        const int got = swr_convert(m_swr.get(), &out, room, in, inCount);
        if (got < 0) return Refuse(error, "cannot convert samples: " + ErrorText(got));
        samples.resize(old + static_cast<size_t>(got) * channels);
        // Counts from the start of the song, not what is in Pending: the caller may clear that at
        // will.
        m_total += got;
        // With a cap of 1000, 990 frames so far and 24 new ones, the last 14 are cut off. The
        // total was at most the cap before this call, so the cut takes only frames the call added.
        if (m_total >= m_capFrames) {
            samples.resize(samples.size() - static_cast<size_t>(m_total - m_capFrames) * channels);
            m_total = m_capFrames;
            m_full = true;
        }
        return true;
    }

    const DecodeOptions& m_options;
    int64_t m_reserve;
    int64_t m_capFrames = 0;
    int64_t m_total = 0;
    bool m_full = false;
    bool m_sixteen = false; // chosen at the first frame: samples16 is filled instead of samples
    PcmAudio m_pcm;
    Swr m_swr;
    int m_inFormat = -1;
    int m_inRate = 0;
    AVChannelLayout m_inLayout{};
};

// Sends one packet (null: end of stream) and moves every frame it yields into the sink.
// A damaged packet is skipped and counted, as players do.
class PacketDecoder {
public:
    PacketDecoder(AVCodecContext& codec, PcmSink& sink) : m_codec(codec), m_sink(sink), m_frame(av_frame_alloc()) {}

    bool Decode(const AVPacket* packet, std::string& error)
    {
        if (!m_frame) return Refuse(error, "out of memory");
        // The second attempt resends the packet after its first refusal made room by reading the
        // output.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int sent = avcodec_send_packet(&m_codec, packet);
            // EAGAIN: the decoder wants its output read before it takes this packet.
            if (sent == AVERROR(EAGAIN)) {
                if (!Receive(error)) return false;
                continue;
            }
            // A packet the decoder rejects is not a failure: the error is kept for EndError and
            // decoding goes on. AVERROR_EOF means that the decoder has already been flushed, and
            // what it still holds is read below.
            if (sent < 0 && sent != AVERROR_EOF) {
                m_lastError = sent;
                return true;
            }
            return Receive(error);
        }
        m_lastError = AVERROR(EAGAIN);
        return true;
    }
    [[nodiscard]] int LastError() const { return m_lastError; }

private:
    bool Receive(std::string& error)
    {
        // One packet can hold several frames. Reading stops early once the sink is full, as later
        // frames would be cut off anyway.
        while (!m_sink.Full()) {
            const int got = avcodec_receive_frame(&m_codec, m_frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) {
                m_lastError = got;
                return true;
            }
            const bool added = m_sink.Add(*m_frame, error);
            // Released before the result is looked at, so that the failure path does not keep the
            // frame's buffers.
            av_frame_unref(m_frame.get()); // the frame is now blank
            if (!added) return false;
        }
        return true;
    }

    AVCodecContext& m_codec;
    PcmSink& m_sink;
    Frame m_frame;
    int m_lastError = 0;
};

// reserveFrames only sizes the first allocation and does not limit the decoding.
DecodePass::DecodePass(const DecodeOptions& options, int64_t reserveFrames)
    : m_options(options),
      m_reserve(reserveFrames)
{}

// Defined here, where PcmSink and PacketDecoder are complete types, as deleting them through the
// members requires.
DecodePass::~DecodePass() = default;

bool DecodePass::Open(const ByteSource& source, const FileEnds& ends, const std::string& what, std::string& error)
{
    ffmpeg::LimitLibraryAllocations();
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return Refuse(error, "out of memory");
    // The zero and the null write callback make this context read-only. Once created, it takes
    // over the buffer, so the buffer is freed by hand only if creation fails.
    m_avio.reset(avio_alloc_context(buffer, kIoBufferSize, 0, source.reader, source.read, nullptr, source.seek));
    if (!m_avio) {
        av_free(buffer);
        return Refuse(error, "out of memory");
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) return Refuse(error, "out of memory");
    // Set before opening, so that the demuxer reads through the callbacks; that is why no path is
    // passed below.
    raw->pb = m_avio.get();
    AVDictionary* openOptions = nullptr;
    av_dict_set(&openOptions, "protocol_whitelist", "file", 0);
    av_dict_set(&openOptions, "format_whitelist", kSongDemuxers, 0);
    // On failure this frees the context, but never a caller's IO context.
    int status = avformat_open_input(&raw, nullptr, nullptr, &openOptions);
    // Opening leaves the options it did not use in the dictionary, so it is freed on success and
    // on failure.
    av_dict_free(&openOptions);
    if (status < 0) return Refuse(error, "cannot open " + what + ": " + ErrorText(status));
    m_input.reset(raw);

    // Comes before the stream info is read, so that a cut file is reported as such and not by a
    // later, vaguer error.
    if (LooksTruncated(m_input->iformat->name, ends)) return Refuse(error, "the file is cut short");
    if (status = avformat_find_stream_info(m_input.get(), nullptr); status < 0)
        return Refuse(error, "cannot read stream info: " + ErrorText(status));
    const AVCodec* decoder = nullptr;
    m_stream = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (m_stream < 0 || !decoder)
        return Refuse(error,
                      m_stream == AVERROR_STREAM_NOT_FOUND ? "no audio stream" : "no decoder for the audio stream");
    // Packets of the other streams, such as cover art, are dropped by the demuxer where it can;
    // Step still checks the index.
    for (unsigned i = 0; i < m_input->nb_streams; ++i)
        if (static_cast<int>(i) != m_stream) m_input->streams[i]->discard = AVDISCARD_ALL;
    const AVStream& stream = *m_input->streams[m_stream];
    m_codec.reset(avcodec_alloc_context3(decoder));
    status = m_codec ? avcodec_parameters_to_context(m_codec.get(), stream.codecpar) : AVERROR(ENOMEM);
    if (status >= 0) {
        // Tells the decoder in which units the packet timestamps count.
        m_codec->pkt_timebase = stream.time_base;
        status = avcodec_open2(m_codec.get(), decoder, nullptr);
    }
    if (status < 0) return Refuse(error, "cannot open the decoder: " + ErrorText(status));

    m_declared = DeclaredFrames(*m_input, stream);
    // The declared length plus some slack limits the reservation; with no declared length it is at
    // most 4096 frames.
    m_sink = std::make_unique<PcmSink>(m_options, std::min(m_reserve, m_declared + 4096));
    // Keeps references to the codec and the sink, so both must exist first.
    m_decoder = std::make_unique<PacketDecoder>(*m_codec, *m_sink);
    m_packet.reset(av_packet_alloc());
    if (!m_packet) return Refuse(error, "out of memory");
    return true;
}

bool DecodePass::Step(int64_t frames, std::string& error)
{
    const int64_t done = m_sink->Frames();
    // Limits the sum to the largest value, so a caller can pass the maximum to decode the whole
    // file without an overflow.
    const int64_t target =
        frames > std::numeric_limits<int64_t>::max() - done ? std::numeric_limits<int64_t>::max() : done + frames;
    // Whole packets are decoded, so a step can give more than asked: with 1152 frames a packet, a
    // request for 4096 ends at 4608.
    while (!m_ended && m_sink->Frames() < target) {
        if (m_sink->Full()) {
            m_ended = true;
            break;
        }
        m_readStatus = av_read_frame(m_input.get(), m_packet.get());
        // Covers both the end of the file and a read error; m_readStatus keeps which it was for
        // EndError.
        if (m_readStatus < 0) {
            m_ended = true;
            // The null packet brings out frames the codec still holds; the sink's converter is
            // emptied after that, as those frames pass through it.
            if (!m_decoder->Decode(nullptr, error) || !m_sink->Flush(error)) return false;
            break;
        }
        const bool ours = m_packet->stream_index == m_stream;
        const bool ok = !ours || m_decoder->Decode(m_packet.get(), error);
        av_packet_unref(m_packet.get()); // the packet is now blank
        if (!ok) return false;
    }
    return true;
}

std::string DecodePass::EndError() const
{
    // Read failures come first, since they also explain why few or no frames were decoded.
    if (m_readStatus < 0 && m_readStatus != AVERROR_EOF) return "read failed: " + ErrorText(m_readStatus);
    if (m_sink->Frames() == 0)
        return m_decoder->LastError() ? "nothing decoded: " + ErrorText(m_decoder->LastError()) : "nothing decoded";
    // A cut or damaged file still decodes up to the damage; its header tells how much is missing.
    const int64_t tolerance = std::max<int64_t>(m_declared / 50, m_sink->SampleRate() / 5);
    // A capped song is short on purpose, and without a declared length there is nothing to compare
    // with.
    if (!m_sink->Full() && m_declared > 0 && m_sink->Frames() + tolerance < m_declared)
        return "the file ends early: " + std::to_string(m_sink->Frames()) + " of " + std::to_string(m_declared) +
               " samples";
    return {};
}

bool DecodePass::LengthCapped() const
{
    return m_sink->Full();
}

int64_t DecodePass::Frames() const
{
    return m_sink->Frames();
}

bool DecodePass::SixteenBit() const
{
    return m_sink->SixteenBit();
}

PcmAudio& DecodePass::Pending()
{
    return m_sink->Pending();
}

} // namespace zorvane::platform
