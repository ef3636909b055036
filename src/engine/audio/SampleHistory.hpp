#pragma once

#include <span>
#include <vector>

namespace zorvane::engine {

// The latest samples of an interleaved signal, per channel, zeros before the first. Each
// channel is stored twice over, so any window up to the capacity reads as one span.
class SampleHistory {
public:
    SampleHistory(int channels, int capacity);

    void Clear();
    void Push(std::span<const float> interleaved);

    [[nodiscard]] int Channels() const { return m_channels; }
    [[nodiscard]] int Capacity() const { return m_capacity; }
    // The latest `count` samples of a channel, oldest first; count is at most Capacity().
    [[nodiscard]] std::span<const float> Latest(int channel, int count) const;

private:
    int m_channels;
    int m_capacity;
    int m_next = 0; // where the next sample goes
    std::vector<std::vector<float>> m_data;
};

} // namespace zorvane::engine
