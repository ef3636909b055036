#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvane::platform {

// Decoded sound: interleaved float samples, nominally -1..1; or, when the decoder was asked
// to keep a 16-bit source as it is, the same samples times 32768 as 16-bit integers (half the
// memory, every value exact) in `samples16`, `samples` then empty.
struct PcmAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::vector<int16_t> samples16;

    [[nodiscard]] int64_t FrameCount() const
    {
        const size_t count = samples16.empty() ? samples.size() : samples16.size();
        return channels > 0 ? static_cast<int64_t>(count) / channels : 0;
    }
};

} // namespace zorvane::platform
