#pragma once

#include "engine/audio/AudioClip.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zorvane::platform {
class AudioStream;
}

namespace zorvane::engine {

// One player's view of a clip's interleaved samples as floats (16-bit ones divided by 32768):
// cheap in order and from the clip's start. A streamed clip is decoded ahead of the reader on a
// thread of the reader's own; a read the decoder has not reached waits for it, and a read behind
// it, past the clip's kept start, decodes from the start again. Samples a damaged file no longer
// gives read as silence, logged once.
class ClipReader {
public:
    explicit ClipReader(AudioClipPtr clip);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    [[nodiscard]] const AudioClipPtr& Clip() const { return m_clip; }
    // Sample `index` of the interleaved samples (below SampleCount() x Channels()).
    [[nodiscard]] float SampleAt(size_t index)
    {
        const size_t at = index - m_first;
        return at < m_window.size() ? m_window[at] : Fill(index);
    }

private:
    struct Block {
        size_t first = 0; // sample index
        std::vector<float> samples;
        [[nodiscard]] bool Holds(size_t index) const { return index - first < samples.size(); }
    };

    float Fill(size_t index);
    void Show(const Block& block);
    void ReadStart(size_t frame);
    void ReadStream(size_t frame);

    AudioClipPtr m_clip;
    size_t m_first = 0;
    std::span<const float> m_window; // the samples from m_first on that are at hand
    Block m_start;                   // of the clip's kept start, when it is 16-bit
    Block m_streamed;
    std::unique_ptr<platform::AudioStream> m_stream;
    bool m_logged = false;
};

} // namespace zorvane::engine
