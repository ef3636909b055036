/*
 * Feeds one reader with a song's frames from a background thread that decodes ahead into a ring.
 * Run opens a pass over the file, decodes a step without the lock, then appends the result under
 * it; Read copies frames out and moves the position before which frames may be dropped. One mutex
 * guards the shared state and one condition variable serves both directions. Going back raises
 * m_pass, by which the thread notices that its decoder and any step in progress are out of date.
 */
#include "platform/audio/AudioStream.hpp"

#include "platform/audio/DecodePass.hpp"

#include <algorithm>

namespace zorvane::platform {
namespace {

constexpr int64_t kStepFrames = 4096;

} // namespace

struct AudioStream::Pass {
    explicit Pass(const SongFile& file, const DecodeOptions& options) : reader(file.NewReader()), decode(options, 0) {}
    // Declared first so that it is also destroyed last, after the decoder that holds a pointer to
    // it.
    SongFile::Reader reader; // before the decode, which reads through it
    DecodePass decode;
};

// The ring has two steps of room beyond m_ahead: filling goes on while fewer than m_ahead frames
// are held, and a step can overshoot kStepFrames by part of a decoded packet. The thread starts
// filling at once, dropping what lies before firstFrame.
AudioStream::AudioStream(std::shared_ptr<const SongFile> file, const DecodeOptions& options, int64_t frames,
                         int channels, int64_t aheadFrames, int64_t firstFrame)
    : m_file(std::move(file)),
      m_options(options),
      m_frames(frames),
      m_channels(std::max(channels, 1)),
      m_ahead(std::max<int64_t>(aheadFrames, 1)),
      m_ring(static_cast<size_t>((m_ahead + 2 * kStepFrames) * m_channels)),
      m_capacity(m_ahead + 2 * kStepFrames),
      m_wanted(firstFrame),
      m_thread([this] { Run(); })
{}

AudioStream::~AudioStream()
{
    {
        // Setting the flag under the lock keeps the thread from missing the wake-up between its
        // check of m_stop and its wait.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

int64_t AudioStream::Read(int64_t first, int64_t count, float* out)
{
    std::unique_lock lock(m_mutex);
    if (first < m_start) Restart();
    // Set before waiting, so that the decoder can drop the frames before `first` and make room for
    // the ones wanted.
    m_wanted = first;
    const int64_t last = std::clamp(first + count, first, m_frames);
    if (m_end < last && !m_finished) {
        m_filling = true;
        // Keeps the thread filling even past m_ahead when a single read asks for more than that.
        m_waitingFor = last;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_end >= last || m_finished; });
        m_waitingFor = 0;
    }
    // If decoding finished at frame 1000 of a longer song, a read of 200 frames from 900 gives 100
    // real ones and 100 zeros.
    const int64_t real = std::max<int64_t>(0, std::min(last, m_end) - first);
    CopyOut(first, real, out);
    std::fill(out + real * m_channels, out + count * m_channels, 0.0f);
    m_wanted = first + count;
    // Woken once half the frames ahead are read, not at every read.
    if (!m_filling && !m_finished && m_end - m_wanted <= m_ahead / 2) {
        m_filling = true;
        m_changed.notify_all();
    }
    return real;
}

void AudioStream::Expect(int64_t first)
{
    const std::lock_guard lock(m_mutex);
    // A later position needs no restart: the frames are either held or still to be decoded.
    if (first >= m_start) return;
    Restart();
    m_wanted = first;
    m_changed.notify_all();
}

std::string AudioStream::Error() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

// Under the lock.
void AudioStream::Restart()
{
    // The new number makes Run discard a step that was under way and open the file again.
    ++m_pass;
    m_start = 0;
    m_end = 0;
    m_finished = false;
    m_filling = true;
}

// Under the lock: the frames before the reader's position go.
void AudioStream::Drop()
{
    // Holding frames 100 to 500, a position of 300 moves the start to 300, while one of 900
    // empties the ring at 500.
    m_start = std::clamp(m_wanted, m_start, m_end);
}

// Under the lock, after Drop: frames from m_end on, up to the song's length; those before the
// reader's position are not kept. The ring grows when a step gave more than it has room for.
void AudioStream::Append(const std::vector<float>& samples)
{
    const int64_t frames = std::min(static_cast<int64_t>(samples.size()) / m_channels, m_frames - m_end);
    // With m_end at 8192, a position of 10000 and a step of 4096 frames, 1808 are skipped and the
    // ring starts at frame 10000.
    const int64_t skip = std::clamp(m_wanted - m_end, int64_t{0}, frames);
    if (skip > 0) m_start = m_end + skip; // the ring was empty
    const int64_t end = m_end + frames;
    if (end - m_start > m_capacity) {
        // Twice the need, so that further large steps do not each grow the ring.
        std::vector<float> bigger(static_cast<size_t>((end - m_start) * 2 * m_channels));
        const int64_t held = m_end - m_start;
        CopyOut(m_start, std::max<int64_t>(held, 0), bigger.data());
        m_ring.swap(bigger);
        m_capacity = (end - m_start) * 2;
        // Frame f now sits at f % m_capacity: rotate the copied frames into place.
        const int64_t at = m_start % m_capacity;
        // Reverse iterators turn the rotation to the right: the copied frames begin at index 0 and
        // have to begin at `at`, wrapping round the end.
        std::rotate(m_ring.rbegin(), m_ring.rbegin() + at * m_channels, m_ring.rend());
    }
    int64_t frame = std::max(m_end, m_start);
    const float* from = samples.data() + (frame - m_end) * m_channels;
    while (frame < end) {
        const int64_t at = frame % m_capacity;
        // Copies up to the end of the buffer, then goes on from its beginning.
        const int64_t run = std::min(end - frame, m_capacity - at);
        std::copy_n(from, run * m_channels, m_ring.data() + at * m_channels);
        from += run * m_channels;
        frame += run;
    }
    m_end = end;
}

// Under the lock: frames [first, first + frames) of the ring, all held.
void AudioStream::CopyOut(int64_t first, int64_t frames, float* out) const
{
    while (frames > 0) {
        const int64_t at = first % m_capacity;
        const int64_t run = std::min(frames, m_capacity - at);
        out = std::copy_n(m_ring.data() + at * m_channels, run * m_channels, out);
        first += run;
        frames -= run;
    }
}

// Under the lock.
void AudioStream::Finish(const std::string& why)
{
    m_finished = true;
    // Reaching the song's length is no error, even if the decoder reported one. The notification
    // below releases a reader that waits for frames that will not come.
    if (m_end < m_frames)
        m_error = m_file->Path() + ": decoding stopped after " + std::to_string(m_end) + " of " +
                  std::to_string(m_frames) + " samples" + (why.empty() ? "" : ": " + why);
    m_changed.notify_all();
}

// Runs without the lock, so it may use only the const members.
std::unique_ptr<AudioStream::Pass> AudioStream::OpenPass(std::string& error) const
{
    auto pass = std::make_unique<Pass>(*m_file, m_options);
    if (!pass->decode.Open(SongFile::SourceOf(pass->reader), m_file->Ends(), "'" + m_file->Path() + "'", error))
        return nullptr;
    return pass;
}

void AudioStream::Run()
{
    std::unique_lock lock(m_mutex);
    std::unique_ptr<Pass> pass;
    // Different from m_pass, so the first turn of the loop opens a pass.
    uint64_t passId = m_pass - 1;
    std::vector<float> chunk;
    std::string error;
    while (!m_stop) {
        if (passId != m_pass) {
            passId = m_pass;
            lock.unlock();
            pass = OpenPass(error);
            lock.lock();
            // The reader may have restarted while the file was being opened; the pass is then
            // opened anew.
            if (passId != m_pass) continue;
            // A null pass marks the stream finished, and the check below then waits instead of
            // stepping through it.
            if (!pass) Finish(error);
        }
        Drop();
        if (m_end - m_start >= m_ahead && m_end >= m_waitingFor) m_filling = false;
        if (m_finished || !m_filling) {
            // Needs no condition of its own: after a wake-up, spurious or not, the loop checks
            // everything again.
            m_changed.wait(lock);
            continue;
        }
        lock.unlock();
        const bool stepped = pass->decode.Step(kStepFrames, error);
        PcmAudio& pending = pass->decode.Pending();
        // Before the first decoded frame the channel count is still unset, so an empty result is
        // not held against it.
        const bool fits = pending.channels == m_channels || (pending.samples.empty() && pending.samples16.empty());
        chunk.assign(pending.samples.begin(), pending.samples.end());
        chunk.resize(chunk.size() + pending.samples16.size());
        // At most one of the two vectors holds samples. A 16-bit 16384 becomes 0.5 and -32768
        // becomes -1.
        std::transform(pending.samples16.begin(), pending.samples16.end(), chunk.end() - pending.samples16.size(),
                       [](int16_t sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); });
        // Taken samples must be cleared, as the next step appends to what is there; the vectors
        // keep their memory.
        pending.samples.clear();
        pending.samples16.clear();
        lock.lock();
        if (passId != m_pass) continue;
        if (!fits) {
            Finish("the file changed");
            continue;
        }
        // The reader may have moved on during the step, and Append expects the start to be up to
        // date.
        Drop();
        Append(chunk);
        if (!stepped || pass->decode.Ended() || m_end >= m_frames) Finish(stepped ? pass->decode.EndError() : error);
        m_changed.notify_all();
    }
}

} // namespace zorvane::platform
