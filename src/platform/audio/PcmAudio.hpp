#pragma once

#include <cstdint>
#include <vector>

namespace zorvane::platform {

// Decoded sound: interleaved float samples, nominally -1..1.
struct PcmAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    [[nodiscard]] int64_t FrameCount() const
    {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
};

} // namespace zorvane::platform
