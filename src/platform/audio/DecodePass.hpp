#pragma once

// Private to src/platform/audio.

#include "platform/audio/AudioDecoder.hpp"
#include "platform/audio/FfmpegPtr.hpp"
#include "platform/audio/TruncationCheck.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::platform {

class PcmSink;
class PacketDecoder;

// Reads a demuxer's bytes: a caller's reader object and its read and seek callbacks.
struct ByteSource {
    void* reader = nullptr;
    int (*read)(void*, uint8_t*, int) = nullptr;
    int64_t (*seek)(void*, int64_t, int) = nullptr;
};

// A song file open through its own descriptor, so that every decode of it reads the file that
// was checked, each at its own position. Its ends are read once, so each decode judges them alike.
class SongFile {
public:
    // The error, without "Audio decode: ", when the path is not a non-empty regular file.
    static std::shared_ptr<const SongFile> Open(const std::string& path, std::string& error);
    // Takes the descriptor.
    SongFile(std::string path, int fd, int64_t size, std::vector<uint8_t> head, std::vector<uint8_t> tail);
    ~SongFile();
    SongFile(const SongFile&) = delete;
    SongFile& operator=(const SongFile&) = delete;

    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] FileEnds Ends() const { return {m_head, m_tail, static_cast<uint64_t>(m_size)}; }

    // A reader of the file from its start, for one decode.
    struct Reader {
        int fd = -1;
        int64_t size = 0;
        int64_t position = 0;
    };
    [[nodiscard]] Reader NewReader() const { return {m_fd, m_size, 0}; }
    static ByteSource SourceOf(Reader& reader);

private:
    std::string m_path;
    int m_fd;
    int64_t m_size;
    std::vector<uint8_t> m_head;
    std::vector<uint8_t> m_tail;
};

// One decoding of a song's first audio stream from its start, in steps of at least a given
// number of frames. However it is stepped, the samples come out the same and in the same order.
class DecodePass {
public:
    // Room for up to reserveFrames frames is taken at once when the container tells the length.
    DecodePass(const DecodeOptions& options, int64_t reserveFrames);
    ~DecodePass();
    DecodePass(const DecodePass&) = delete;
    DecodePass& operator=(const DecodePass&) = delete;

    // Opens the demuxer and the decoder; the error (without "Audio decode: ") when it cannot.
    // `what` names the input in the opening error ("'path'", "the data").
    [[nodiscard]] bool Open(const ByteSource& source, const FileEnds& ends, const std::string& what,
                            std::string& error);
    // Decodes until at least `frames` more frames wait in Pending() or the stream ends.
    [[nodiscard]] bool Step(int64_t frames, std::string& error);
    [[nodiscard]] bool Ended() const { return m_ended; }
    // After the pass has ended: why its result is not a song, or empty.
    [[nodiscard]] std::string EndError() const;
    [[nodiscard]] bool LengthCapped() const;

    [[nodiscard]] int64_t Frames() const; // decoded so far, the pending ones included
    // Set at the first frame, as the pending samples' rate and channels: 16-bit sources kept
    // so (DecodeOptions::keepSixteenBit) fill samples16 instead of samples.
    [[nodiscard]] bool SixteenBit() const;
    // The decoded samples not yet taken, interleaved.
    [[nodiscard]] PcmAudio& Pending();

private:
    const DecodeOptions m_options;
    int64_t m_reserve;
    ffmpeg::Avio m_avio;
    ffmpeg::Input m_input;
    ffmpeg::CodecCtx m_codec;
    int m_stream = -1;
    int64_t m_declared = 0;
    std::unique_ptr<PcmSink> m_sink;
    std::unique_ptr<PacketDecoder> m_decoder;
    ffmpeg::Packet m_packet;
    int m_readStatus = 0;
    bool m_ended = false;
};

} // namespace zorvane::platform
