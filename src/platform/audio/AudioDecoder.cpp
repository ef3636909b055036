#include "platform/audio/AudioDecoder.hpp"

#include "platform/audio/FfmpegPtr.hpp"
#include "platform/audio/TruncationCheck.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace zorvane::platform {
namespace {

using namespace ffmpeg;

constexpr int kIoBufferSize = 64 * 1024;
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;

AudioDecodeResult Fail(const std::string& what)
{
    AudioDecodeResult result;
    result.error = "Audio decode: " + what;
    return result;
}

// Collects decoded frames as interleaved float at the rate and channel count of the first
// frame, up to a cap.
class PcmSink {
public:
    PcmSink(const DecodeOptions& options, int64_t expectedFrames) : m_options(options), m_expected(expectedFrames) {}
    ~PcmSink() { av_channel_layout_uninit(&m_inLayout); }
    PcmSink(const PcmSink&) = delete;
    PcmSink& operator=(const PcmSink&) = delete;

    bool Add(const AVFrame& frame, std::string& error)
    {
        if (!m_swr || !SameInput(frame)) {
            if (!Configure(frame, error)) return false;
        }
        return Convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples, error);
    }
    bool Flush(std::string& error) { return !m_swr || Convert(nullptr, 0, error); }

    [[nodiscard]] bool Full() const { return m_full; }
    [[nodiscard]] int64_t Frames() const { return m_pcm.FrameCount(); }
    [[nodiscard]] int SampleRate() const { return m_pcm.sampleRate; }
    PcmAudio Take() { return std::move(m_pcm); }

private:
    [[nodiscard]] bool SameInput(const AVFrame& frame) const
    {
        return frame.format == m_inFormat && frame.sample_rate == m_inRate &&
               av_channel_layout_compare(&frame.ch_layout, &m_inLayout) == 0;
    }

    bool Configure(const AVFrame& frame, std::string& error)
    {
        if (m_pcm.channels == 0) {
            const int channels = frame.ch_layout.nb_channels;
            if (channels < 1 || channels > kMaxChannels) return Refuse(error, "unsupported channel count");
            if (frame.sample_rate < 1 || frame.sample_rate > kMaxSampleRate) return Refuse(error, "unsupported rate");
            m_pcm.channels = channels;
            m_pcm.sampleRate = frame.sample_rate;
            const double bySeconds = m_options.maxSeconds * frame.sample_rate;
            m_capFrames = std::max<int64_t>(
                0, std::min<int64_t>(static_cast<int64_t>(bySeconds), m_options.maxSamples / channels));
            const auto format = static_cast<AVSampleFormat>(frame.format);
            const AVSampleFormat packed = av_get_packed_sample_fmt(format);
            m_sixteen = m_options.keepSixteenBit && (packed == AV_SAMPLE_FMT_S16 || packed == AV_SAMPLE_FMT_U8);
            const auto room = static_cast<size_t>(std::min(m_capFrames, m_expected + 4096) * channels);
            m_sixteen ? m_pcm.samples16.reserve(room) : m_pcm.samples.reserve(room);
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
        const int room = swr_get_out_samples(m_swr.get(), inCount);
        if (room < 0) return Refuse(error, "cannot convert samples: " + ErrorText(room));
        const size_t channels = static_cast<size_t>(m_pcm.channels);
        const size_t old = samples.size();
        samples.resize(old + static_cast<size_t>(room) * channels);
        auto* out = reinterpret_cast<uint8_t*>(samples.data() + old);
        const int got = swr_convert(m_swr.get(), &out, room, in, inCount);
        if (got < 0) return Refuse(error, "cannot convert samples: " + ErrorText(got));
        samples.resize(old + static_cast<size_t>(got) * channels);
        if (m_pcm.FrameCount() >= m_capFrames) {
            samples.resize(static_cast<size_t>(m_capFrames) * channels);
            m_full = true;
        }
        return true;
    }

    static bool Refuse(std::string& error, std::string why)
    {
        error = std::move(why);
        return false;
    }

    const DecodeOptions& m_options;
    int64_t m_expected;
    int64_t m_capFrames = 0;
    bool m_full = false;
    bool m_sixteen = false; // chosen at the first frame: samples16 is filled instead of samples
    PcmAudio m_pcm;
    Swr m_swr;
    int m_inFormat = -1;
    int m_inRate = 0;
    AVChannelLayout m_inLayout{};
};

// Frames the container says the stream holds, when it says so from its own header (WAV data
// size, FLAC stream info, MP4 sample tables, an MP3 Xing header); 0 when it only guesses.
int64_t DeclaredFrames(const AVFormatContext& format, const AVStream& stream)
{
    const int rate = stream.codecpar->sample_rate;
    if (format.duration_estimation_method != AVFMT_DURATION_FROM_STREAM || stream.duration == AV_NOPTS_VALUE ||
        stream.duration <= 0 || rate <= 0)
        return 0;
    return av_rescale_q(stream.duration, stream.time_base, AVRational{1, rate});
}

// Sends one packet (null: end of stream) and moves every frame it yields into the sink.
// A damaged packet is skipped and counted, as players do.
class PacketDecoder {
public:
    PacketDecoder(AVCodecContext& codec, PcmSink& sink) : m_codec(codec), m_sink(sink), m_frame(av_frame_alloc()) {}

    bool Decode(const AVPacket* packet, std::string& error)
    {
        if (!m_frame) return Refuse(error);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int sent = avcodec_send_packet(&m_codec, packet);
            // EAGAIN: the decoder wants its output read before it takes this packet.
            if (sent == AVERROR(EAGAIN)) {
                if (!Receive(error)) return false;
                continue;
            }
            if (sent < 0 && sent != AVERROR_EOF) {
                m_lastError = sent;
                ++m_damaged;
                return true;
            }
            return Receive(error);
        }
        m_lastError = AVERROR(EAGAIN);
        ++m_damaged;
        return true;
    }
    [[nodiscard]] int LastError() const { return m_lastError; }

private:
    bool Receive(std::string& error)
    {
        while (!m_sink.Full()) {
            const int got = avcodec_receive_frame(&m_codec, m_frame.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) {
                m_lastError = got;
                ++m_damaged;
                return true;
            }
            const bool added = m_sink.Add(*m_frame, error);
            av_frame_unref(m_frame.get()); // the frame is now blank
            if (!added) return false;
        }
        return true;
    }
    static bool Refuse(std::string& error)
    {
        error = "out of memory";
        return false;
    }

    AVCodecContext& m_codec;
    PcmSink& m_sink;
    Frame m_frame;
    int m_lastError = 0;
    int m_damaged = 0;
};

struct OpenedStream {
    CodecCtx codec;
    int index = -1;
};

std::optional<OpenedStream> OpenAudioStream(AVFormatContext& format, std::string& error)
{
    if (const int status = avformat_find_stream_info(&format, nullptr); status < 0) {
        error = "cannot read stream info: " + ErrorText(status);
        return std::nullopt;
    }
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || !decoder) {
        error = index == AVERROR_STREAM_NOT_FOUND ? "no audio stream" : "no decoder for the audio stream";
        return std::nullopt;
    }
    for (unsigned i = 0; i < format.nb_streams; ++i)
        if (static_cast<int>(i) != index) format.streams[i]->discard = AVDISCARD_ALL;
    const AVStream& stream = *format.streams[index];
    OpenedStream opened{CodecCtx(avcodec_alloc_context3(decoder)), index};
    int status = opened.codec ? avcodec_parameters_to_context(opened.codec.get(), stream.codecpar) : AVERROR(ENOMEM);
    if (status >= 0) {
        opened.codec->pkt_timebase = stream.time_base;
        status = avcodec_open2(opened.codec.get(), decoder, nullptr);
    }
    if (status < 0) {
        error = "cannot open the decoder: " + ErrorText(status);
        return std::nullopt;
    }
    return opened;
}

AudioDecodeResult DecodeOpened(AVFormatContext& format, const DecodeOptions& options, const FileEnds& ends)
{
    if (LooksTruncated(format.iformat->name, ends)) return Fail("the file is cut short");
    std::string error;
    std::optional<OpenedStream> opened = OpenAudioStream(format, error);
    if (!opened) return Fail(error);
    const int64_t declared = DeclaredFrames(format, *format.streams[opened->index]);
    PcmSink sink(options, declared);
    PacketDecoder decoder(*opened->codec, sink);
    Packet packet(av_packet_alloc());
    if (!packet) return Fail("out of memory");

    int readStatus = 0;
    while (!sink.Full() && (readStatus = av_read_frame(&format, packet.get())) >= 0) {
        const bool ours = packet->stream_index == opened->index;
        const bool ok = !ours || decoder.Decode(packet.get(), error);
        av_packet_unref(packet.get()); // the packet is now blank
        if (!ok) return Fail(error);
    }
    if (!sink.Full() && (!decoder.Decode(nullptr, error) || !sink.Flush(error))) return Fail(error);
    if (readStatus < 0 && readStatus != AVERROR_EOF) return Fail("read failed: " + ErrorText(readStatus));
    if (sink.Frames() == 0)
        return Fail(decoder.LastError() ? "nothing decoded: " + ErrorText(decoder.LastError()) : "nothing decoded");

    // A cut or damaged file still decodes up to the damage; its header tells how much is missing.
    const int64_t tolerance = std::max<int64_t>(declared / 50, sink.SampleRate() / 5);
    if (!sink.Full() && declared > 0 && sink.Frames() + tolerance < declared)
        return Fail("the file ends early: " + std::to_string(sink.Frames()) + " of " + std::to_string(declared) +
                    " samples");

    AudioDecodeResult result;
    result.lengthCapped = sink.Full();
    result.audio = sink.Take();
    return result;
}

struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

int ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto& reader = *static_cast<MemoryReader*>(opaque);
    const size_t left = reader.bytes.size() - reader.position;
    if (left == 0) return AVERROR_EOF;
    const size_t count = std::min(left, static_cast<size_t>(std::max(size, 0)));
    std::memcpy(buffer, reader.bytes.data() + reader.position, count);
    reader.position += count;
    return static_cast<int>(count);
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto& reader = *static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<int64_t>(reader.bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(reader.position); break;
    case SEEK_END: base = size; break;
    default: return AVERROR(EINVAL);
    }
    const int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    reader.position = static_cast<size_t>(target);
    return target;
}

AVDictionary* OpenOptions()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kSongDemuxers, 0);
    return options;
}

// A song file read through its own descriptor, so what was checked is what is decoded.
struct FileReader {
    int fd = -1;
    int64_t size = 0;
    int64_t position = 0;
};

int ReadFile(void* opaque, uint8_t* buffer, int size)
{
    auto& reader = *static_cast<FileReader*>(opaque);
    for (;;) {
        const ssize_t got = ::pread(reader.fd, buffer, static_cast<size_t>(std::max(size, 0)), reader.position);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return AVERROR(errno);
        if (got == 0) return AVERROR_EOF;
        reader.position += got;
        return static_cast<int>(got);
    }
}

int64_t SeekFile(void* opaque, int64_t offset, int whence)
{
    auto& reader = *static_cast<FileReader*>(opaque);
    if (whence & AVSEEK_SIZE) return reader.size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = reader.position; break;
    case SEEK_END: base = reader.size; break;
    default: return AVERROR(EINVAL);
    }
    if (offset > INT64_MAX - base || base + offset < 0) return AVERROR(EINVAL);
    reader.position = base + offset;
    return reader.position;
}

std::vector<uint8_t> ReadAt(int fd, uint64_t offset, size_t count)
{
    std::vector<uint8_t> bytes(count);
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

// Opens the demuxer on a caller's reader; on failure nothing is left open.
std::optional<Input> OpenWithReader(void* reader, int (*read)(void*, uint8_t*, int),
                                    int64_t (*seek)(void*, int64_t, int), Avio& avio, std::string& error)
{
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) {
        error = "out of memory";
        return std::nullopt;
    }
    avio.reset(avio_alloc_context(buffer, kIoBufferSize, 0, reader, read, nullptr, seek));
    if (!avio) {
        av_free(buffer);
        error = "out of memory";
        return std::nullopt;
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        error = "out of memory";
        return std::nullopt;
    }
    raw->pb = avio.get();
    AVDictionary* openOptions = OpenOptions();
    // On failure this frees the context, but never a caller's IO context.
    const int status = avformat_open_input(&raw, nullptr, nullptr, &openOptions);
    av_dict_free(&openOptions);
    if (status < 0) {
        error = ErrorText(status);
        return std::nullopt;
    }
    return Input(raw);
}

} // namespace

AudioDecodeResult DecodeAudioFile(const std::string& path, const DecodeOptions& options)
{
    if (path.empty()) return Fail("no file path");
    // Non-blocking: a FIFO with no writer must not hang open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail("cannot open '" + path + "': " + std::strerror(errno));
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return Fail("'" + path + "' is not a regular file");
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size == 0) return Fail("'" + path + "' is empty");
    const size_t endBytes = static_cast<size_t>(std::min<uint64_t>(size, kFileEndBytes));
    const std::vector<uint8_t> head = ReadAt(fd, 0, endBytes);
    const std::vector<uint8_t> tail = ReadAt(fd, size - endBytes, endBytes);

    FileReader reader{fd, static_cast<int64_t>(size)};
    Avio avio;
    std::string error;
    std::optional<Input> input = OpenWithReader(&reader, ReadFile, SeekFile, avio, error);
    if (!input) return Fail("cannot open '" + path + "': " + error);
    return DecodeOpened(**input, options, FileEnds{head, tail, size});
}

AudioDecodeResult DecodeAudioMemory(std::span<const uint8_t> bytes, const DecodeOptions& options)
{
    if (bytes.empty()) return Fail("no data");
    MemoryReader reader{bytes};
    Avio avio;
    std::string error;
    std::optional<Input> input = OpenWithReader(&reader, ReadMemory, SeekMemory, avio, error);
    if (!input) return Fail("cannot open the data: " + error);
    const size_t endBytes = std::min(bytes.size(), kFileEndBytes);
    return DecodeOpened(**input, options, FileEnds{bytes.first(endBytes), bytes.last(endBytes), bytes.size()});
}

} // namespace zorvane::platform
