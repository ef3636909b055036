#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorvane::platform {

// A bounded single-producer, single-consumer queue of interleaved frames between the frame
// loop and an audio device thread. Neither side blocks or allocates: a full ring drops what
// does not fit, an empty one hands out silence, and both are counted.
class AudioRing {
public:
    AudioRing(int channels, int capacityFrames);

    // Producer. Whole frames only; returns the frames taken.
    size_t Write(std::span<const float> interleaved);
    // Consumer. Fills `out` (whole frames), the part not available with zeros; returns the
    // frames that were real samples.
    size_t Read(std::span<float> out);

    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] size_t CapacityFrames() const { return m_capacity; }
    [[nodiscard]] int64_t DroppedFrames() const { return m_dropped.load(std::memory_order_relaxed); }
    [[nodiscard]] int64_t MissingFrames() const { return m_missing.load(std::memory_order_relaxed); }

private:
    int m_channels;
    size_t m_capacity; // frames
    std::vector<float> m_samples;
    std::atomic<uint64_t> m_written{0}; // frames ever written; only the producer stores it
    std::atomic<uint64_t> m_read{0};    // frames ever read; only the consumer stores it
    std::atomic<int64_t> m_dropped{0};
    std::atomic<int64_t> m_missing{0};
};

} // namespace zorvane::platform
