/*
 * Serves a clip's samples through a window that starts at sample m_first and is replaced whenever
 * SampleAt asks for an index outside it. Fill picks the source: ReadStart for the part of the clip
 * held in memory, ReadStream for what lies beyond it. Either one leaves m_window pointing at the
 * clip's own floats or at one of the reader's two blocks, so the reader must keep both the clip
 * and the blocks while the window is in use.
 */
#include "engine/audio/ClipReader.hpp"

#include "engine/core/Debug.hpp"
#include "platform/audio/AudioStream.hpp"

#include <algorithm>

namespace zorvane::engine {
namespace {

constexpr size_t kBlockFrames = 4096;

} // namespace

ClipReader::ClipReader(AudioClipPtr clip) : m_clip(std::move(clip))
{
    if (m_clip && m_clip->IsStreamed()) {
        const AudioClip& c = *m_clip;
        const auto kept = static_cast<int64_t>(c.m_samples16.empty() ? c.m_samples.size() : c.m_samples16.size());
        // The kept size is counted in samples but passed on in frames: 8192 kept stereo samples
        // are 4096 frames.
        m_stream = std::make_unique<platform::AudioStream>(c.m_file, c.m_decoding, c.m_frames, c.m_channels,
                                                           c.m_aheadFrames, kept / c.m_channels);
    }
}

// Defined here because the header only declares AudioStream, and unique_ptr needs the full type to
// delete it.
ClipReader::~ClipReader() = default;

float ClipReader::Fill(size_t index)
{
    const AudioClip& clip = *m_clip;
    const auto channels = static_cast<size_t>(clip.m_channels);
    // Out of range reads as silence, and a clip without channels must leave before the division
    // below.
    if (channels == 0 || index >= static_cast<size_t>(clip.m_frames) * channels) return 0.0f;
    const size_t frame = index / channels;
    const size_t kept = clip.m_samples16.empty() ? clip.m_samples.size() : clip.m_samples16.size();
    if (index < kept) {
        ReadStart(frame);
        // Back at the start: a decoder already past the kept start begins again now.
        if (m_stream) m_stream->Expect(static_cast<int64_t>(kept / channels));
    } else {
        ReadStream(frame);
    }
    // For stereo index 9001 the frame is 4500; a block newly read for it starts at sample 9000, so
    // this takes offset 1.
    return m_window[index - m_first];
}

// The window is a span into the block's vector, so it must be set again after each refill: a
// resize can move the samples.
void ClipReader::Show(const Block& block)
{
    m_first = block.first;
    m_window = block.samples;
}

void ClipReader::ReadStart(size_t frame)
{
    const AudioClip& clip = *m_clip;
    if (!clip.m_samples.empty()) {
        // Float samples need no conversion, so one window covers the whole kept start.
        m_first = 0;
        m_window = clip.m_samples;
        return;
    }
    const auto channels = static_cast<size_t>(clip.m_channels);
    // Holds subtracts unsigned values, so a frame before the block wraps to a huge offset and
    // counts as a miss too.
    if (!m_start.Holds(frame * channels)) {
        const size_t first = frame * channels;
        const size_t count = std::min(kBlockFrames * channels, clip.m_samples16.size() - first);
        m_start.first = first;
        m_start.samples.resize(count);
        std::transform(clip.m_samples16.begin() + static_cast<ptrdiff_t>(first),
                       clip.m_samples16.begin() + static_cast<ptrdiff_t>(first + count), m_start.samples.begin(),
                       [](int16_t sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); });
    }
    Show(m_start);
}

void ClipReader::ReadStream(size_t frame)
{
    const AudioClip& clip = *m_clip;
    const auto channels = static_cast<size_t>(clip.m_channels);
    if (!m_streamed.Holds(frame * channels)) {
        const size_t count = std::min(kBlockFrames, static_cast<size_t>(clip.m_frames) - frame);
        m_streamed.first = frame * channels;
        m_streamed.samples.resize(count * channels);
        const int64_t real =
            m_stream->Read(static_cast<int64_t>(frame), static_cast<int64_t>(count), m_streamed.samples.data());
        // The flag belongs to the reader, so a damaged clip is logged once per reader and not once
        // per block.
        if (real < static_cast<int64_t>(count) && !m_logged) {
            m_logged = true;
            Debug::Log("AudioClip: " + m_stream->Error() + ": silence from there");
        }
    }
    Show(m_streamed);
}

} // namespace zorvane::engine
