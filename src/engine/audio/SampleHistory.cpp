/*
 * Keeps a ring of recent samples for each channel in a buffer of twice the capacity. Push writes
 * every kept sample at m_next and again one capacity later, so Latest can return a span that never
 * wraps. That span points into the live buffer, and a later Push or Clear changes what it shows.
 */
#include "engine/audio/SampleHistory.hpp"

#include <algorithm>
#include <cassert>

namespace zorvane::engine {

SampleHistory::SampleHistory(int channels, int capacity)
    : m_channels(std::max(channels, 1)),
      m_capacity(std::max(capacity, 1)),
      m_data(static_cast<size_t>(m_channels), std::vector<float>(2 * static_cast<size_t>(m_capacity), 0.0f))
{}

void SampleHistory::Clear()
{
    for (auto& channel : m_data) std::fill(channel.begin(), channel.end(), 0.0f);
    m_next = 0;
}

void SampleHistory::Push(std::span<const float> interleaved)
{
    // The division drops an incomplete frame at the end of the input.
    const size_t frames = interleaved.size() / m_channels;
    // Only the last Capacity() frames can ever be read.
    const size_t skip = frames > static_cast<size_t>(m_capacity) ? frames - m_capacity : 0;
    for (size_t f = skip; f < frames; ++f) {
        const float* frame = interleaved.data() + f * m_channels;
        for (int c = 0; c < m_channels; ++c) {
            m_data[c][m_next] = frame[c];
            m_data[c][m_next + m_capacity] = frame[c];
        }
        if (++m_next == m_capacity) m_next = 0;
    }
}

std::span<const float> SampleHistory::Latest(int channel, int count) const
{
    assert(channel >= 0 && channel < m_channels && count >= 0 && count <= m_capacity);
    const std::vector<float>& data = m_data[static_cast<size_t>(channel)];
    // With capacity 4 and m_next 1, the latest 3 samples start at 1 + 4 - 3 = 2 and end at 4, the
    // second copy of slot 0.
    return {data.data() + m_next + m_capacity - count, static_cast<size_t>(count)};
}

} // namespace zorvane::engine
