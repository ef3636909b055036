/*
 * Decodes audio from a file or from memory into PCM samples. Both routes wrap their input in a
 * read and a seek callback for FFmpeg, open a DecodePass on it, and let Run step the pass to its
 * end while Keep collects the samples. A scan keeps only the first seconds but still runs the
 * whole pass, and hands back the open SongFile for later reading; a full decode is the same with
 * no limit on what is kept. Errors come back as text in the result.
 */
#include "platform/audio/AudioDecoder.hpp"

#include "platform/audio/DecodePass.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace zorvane::platform {
namespace {

using namespace ffmpeg;

constexpr int64_t kAllFrames = std::numeric_limits<int64_t>::max();
// As keepSeconds this means keep everything; Run and ScanAudioFile test for it with isinf.
constexpr double kAllSeconds = std::numeric_limits<double>::infinity();
constexpr int64_t kScanStepFrames = 16384;

AudioDecodeResult Fail(const std::string& what)
{
    AudioDecodeResult result;
    result.error = "Audio decode: " + what;
    return result;
}

// Only views the bytes, so the caller's buffer must outlive the pass that reads through it.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

int ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto& reader = *static_cast<MemoryReader*>(opaque);
    const size_t left = reader.bytes.size() - reader.position;
    // FFmpeg expects AVERROR_EOF at the end of the data, not a count of 0.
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
    // With this flag FFmpeg is asking for the total size, and the position must not move.
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(reader.position); break;
    case SEEK_END: base = size; break;
    default: return AVERROR(EINVAL);
    }
    const int64_t target = base + offset;
    // A target equal to the size is allowed; the next read then reports the end.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    reader.position = static_cast<size_t>(target);
    return target;
}

int ReadFile(void* opaque, uint8_t* buffer, int size)
{
    auto& reader = *static_cast<SongFile::Reader*>(opaque);
    for (;;) {
        // pread leaves the descriptor's own offset alone, so readers sharing one descriptor don't
        // disturb each other.
        const ssize_t got = ::pread(reader.fd, buffer, static_cast<size_t>(std::max(size, 0)), reader.position);
        // A signal interrupted the call before any data came, so it is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return AVERROR(errno);
        if (got == 0) return AVERROR_EOF;
        reader.position += got;
        return static_cast<int>(got);
    }
}

int64_t SeekFile(void* opaque, int64_t offset, int whence)
{
    auto& reader = *static_cast<SongFile::Reader*>(opaque);
    if (whence & AVSEEK_SIZE) return reader.size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = reader.position; break;
    case SEEK_END: base = reader.size; break;
    default: return AVERROR(EINVAL);
    }
    // Tests for overflow before adding. Unlike SeekMemory this accepts a target past the end,
    // where the next read reports the end of the file.
    if (offset > INT64_MAX - base || base + offset < 0) return AVERROR(EINVAL);
    reader.position = base + offset;
    return reader.position;
}

// Reads up to count bytes, looping because pread may return fewer than asked. At the end of the
// file or on an error the result is just shorter.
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

// Moves the pass's pending samples behind `kept`, up to keepSeconds in all; the rest goes.
void Keep(DecodePass& pass, PcmAudio& kept, double keepSeconds)
{
    PcmAudio& pending = pass.Pending();
    kept.sampleRate = pending.sampleRate;
    kept.channels = pending.channels;
    if (kept.channels < 1) return;
    const double keepFrames = std::ceil(keepSeconds * kept.sampleRate);
    // Half a second of stereo at 44100 Hz gives 22050 frames, so 44100 samples. The comparison is
    // made in double because casting infinity or a too large value to int64_t is undefined.
    const int64_t keepSamples = keepFrames * kept.channels >= static_cast<double>(kAllFrames)
                                    ? kAllFrames
                                    : static_cast<int64_t>(keepFrames) * kept.channels;
    const auto move = [&](auto& from, auto& to) {
        // Once the limit is reached the room is 0: nothing more is copied, but the pending samples
        // are still cleared.
        const auto room = static_cast<size_t>(keepSamples - static_cast<int64_t>(to.size()));
        // The first block can hand over its buffer without a copy if it fits whole.
        if (to.empty() && from.size() <= room) to = std::move(from);
        else to.insert(to.end(), from.begin(), from.begin() + static_cast<ptrdiff_t>(std::min(room, from.size())));
        from.clear();
    };
    pass.SixteenBit() ? move(pending.samples16, kept.samples16) : move(pending.samples, kept.samples);
}

// The whole pass, keeping its first keepSeconds.
AudioDecodeResult Run(DecodePass& pass, double keepSeconds)
{
    std::string error;
    PcmAudio kept;
    // With a limit, small steps let Keep discard surplus samples as it goes, so a long song never
    // sits in memory whole.
    const int64_t step = std::isinf(keepSeconds) ? kAllFrames : kScanStepFrames;
    while (!pass.Ended()) {
        // Goes on after enough is kept, since the end error and the scan's frame count depend on
        // the pass reaching its end.
        if (!pass.Step(step, error)) return Fail(error);
        Keep(pass, kept, keepSeconds);
    }
    // Checked after the loop, so a pass whose steps all succeeded can still fail here, and its
    // kept samples are dropped.
    if (std::string why = pass.EndError(); !why.empty()) return Fail(why);
    AudioDecodeResult result;
    result.lengthCapped = pass.LengthCapped();
    result.audio = std::move(kept);
    return result;
}

} // namespace

std::shared_ptr<const SongFile> SongFile::Open(const std::string& path, std::string& error)
{
    if (path.empty()) {
        error = "no file path";
        return nullptr;
    }
    // Non-blocking: a FIFO with no writer must not hang open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Looks at the opened descriptor rather than the path, so the check and the later reads
    // concern the same file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "'" + path + "' is not a regular file";
        return nullptr;
    }
    if (info.st_size == 0) {
        ::close(fd);
        error = "'" + path + "' is empty";
        return nullptr;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // A file shorter than kFileEndBytes is held whole in both head and tail; the smaller count
    // keeps the tail's offset from going below zero.
    const size_t endBytes = static_cast<size_t>(std::min<uint64_t>(size, kFileEndBytes));
    // From here the SongFile owns the descriptor and closes it in its destructor.
    return std::make_shared<const SongFile>(path, fd, static_cast<int64_t>(size), ReadAt(fd, 0, endBytes),
                                            ReadAt(fd, size - endBytes, endBytes));
}

SongFile::SongFile(std::string path, int fd, int64_t size, std::vector<uint8_t> head, std::vector<uint8_t> tail)
    : m_path(std::move(path)),
      m_fd(fd),
      m_size(size),
      m_head(std::move(head)),
      m_tail(std::move(tail))
{}

// Readers use this descriptor, so the SongFile must outlive them.
SongFile::~SongFile()
{
    ::close(m_fd);
}

// The source keeps a pointer to the reader, which must stay in place for as long as the source is
// used.
ByteSource SongFile::SourceOf(Reader& reader)
{
    return {&reader, ReadFile, SeekFile};
}

AudioScanResult ScanAudioFile(const std::string& path, double keepSeconds, const DecodeOptions& options)
{
    AudioScanResult scan;
    std::string error;
    scan.file = SongFile::Open(path, error);
    if (!scan.file) {
        scan.error = "Audio decode: " + error;
        return scan;
    }
    // Declared before the pass, so it is destroyed after it.
    SongFile::Reader reader = scan.file->NewReader();
    DecodePass pass(options, std::isinf(keepSeconds) ? kAllFrames : 0);
    if (!pass.Open(SongFile::SourceOf(reader), scan.file->Ends(), "'" + path + "'", error)) {
        scan.error = "Audio decode: " + error;
        // Each failure returns a null file, so a file in the result means the scan succeeded.
        scan.file.reset();
        return scan;
    }
    AudioDecodeResult result = Run(pass, keepSeconds);
    if (!result.audio) {
        scan.error = std::move(result.error);
        scan.file.reset();
        return scan;
    }
    scan.start = std::move(result.audio);
    // Comes from the pass, not from the kept samples, so it can exceed what start holds.
    scan.frames = pass.Frames();
    scan.sixteenBit = pass.SixteenBit();
    scan.lengthCapped = result.lengthCapped;
    return scan;
}

// A scan that keeps everything; the open file is released on return, as only the samples are
// passed on.
AudioDecodeResult DecodeAudioFile(const std::string& path, const DecodeOptions& options)
{
    AudioScanResult scan = ScanAudioFile(path, kAllSeconds, options);
    AudioDecodeResult result;
    result.audio = std::move(scan.start);
    result.error = std::move(scan.error);
    result.lengthCapped = scan.lengthCapped;
    return result;
}

AudioDecodeResult DecodeAudioMemory(std::span<const uint8_t> bytes, const DecodeOptions& options)
{
    if (bytes.empty()) return Fail("no data");
    MemoryReader reader{bytes};
    // The spans for the two ends may not be longer than the data; for short data both cover all of
    // it.
    const size_t endBytes = std::min(bytes.size(), kFileEndBytes);
    DecodePass pass(options, kAllFrames);
    std::string error;
    if (!pass.Open({&reader, ReadMemory, SeekMemory},
                   FileEnds{bytes.first(endBytes), bytes.last(endBytes), bytes.size()}, "the data", error))
        return Fail(error);
    return Run(pass, kAllSeconds);
}

} // namespace zorvane::platform
