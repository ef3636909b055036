#pragma once

#include "platform/audio/AudioDecoder.hpp"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorvane::platform {

// A scanned song file (ScanAudioFile) decoded again from its start on a thread of its own, a
// bounded number of frames ahead of its one reader: the frames the scan counted, the same
// values in the same order (16-bit ones read out as value / 32768). A reader ahead of the
// decoder waits for it; a read before what the ring still holds starts the decoding over from
// the song's start. Should the file no longer decode as it did at the scan, the frames it does
// not give read as zeros and Error() says why.
class AudioStream {
public:
    AudioStream(std::shared_ptr<const SongFile> file, const DecodeOptions& options, int64_t frames, int channels,
                int64_t aheadFrames, int64_t firstFrame);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Interleaved frames [first, first + count) into `out`; returns how many were decoded
    // samples (the rest are zeros). Blocks until the decoder has them.
    int64_t Read(int64_t first, int64_t count, float* out);
    // The next read starts at `first`: a decoding already past it starts over now.
    void Expect(int64_t first);
    // Why frames read as zeros; empty while none did.
    [[nodiscard]] std::string Error() const;

private:
    struct Pass;

    void Run();
    std::unique_ptr<Pass> OpenPass(std::string& error) const;
    void Restart();
    void Drop();
    void Append(const std::vector<float>& samples);
    void CopyOut(int64_t first, int64_t frames, float* out) const;
    void Finish(const std::string& why);

    const std::shared_ptr<const SongFile> m_file;
    const DecodeOptions m_options;
    const int64_t m_frames;
    const int m_channels;
    const int64_t m_ahead;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<float> m_ring; // frames [m_start, m_end) of the song, frame f at f % capacity
    int64_t m_capacity = 0;    // frames
    int64_t m_start = 0;
    int64_t m_end = 0;
    int64_t m_wanted = 0;     // the reader's next frame: the ones before it may go
    int64_t m_waitingFor = 0; // the end of the frames the reader waits for, 0 when it does not
    uint64_t m_pass = 0;      // counts the restarts
    bool m_finished = false;  // the current pass has given all it will
    bool m_filling = true;    // until the ring holds m_ahead frames; then again once half are read
    bool m_stop = false;
    std::string m_error;
    std::thread m_thread; // last: starts once everything above exists
};

} // namespace zorvane::platform
