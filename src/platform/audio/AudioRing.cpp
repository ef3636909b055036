/*
 * Passes audio frames from one writing thread to one reading thread through a fixed buffer,
 * without locks. Two running counts hold its state: written minus read is the fill, and a count
 * modulo the capacity is a slot. Each side stores its own count only after copying.
 */
#include "platform/audio/AudioRing.hpp"

#include <algorithm>

namespace zorvane::platform {

AudioRing::AudioRing(int channels, int capacityFrames)
    : m_channels(std::max(channels, 1)),
      m_capacity(static_cast<size_t>(std::max(capacityFrames, 1))),
      m_samples(m_capacity * m_channels)
{}

size_t AudioRing::Write(std::span<const float> interleaved)
{
    const size_t frames = interleaved.size() / m_channels;
    const uint64_t written = m_written.load(std::memory_order_relaxed);
    const uint64_t read = m_read.load(std::memory_order_acquire);
    // With capacity 4, 10 written and 7 read, 3 frames wait and 1 fits; a Read running meanwhile
    // can only add room.
    const size_t count = std::min(frames, m_capacity - static_cast<size_t>(written - read));
    for (size_t f = 0; f < count; ++f) {
        const size_t slot = static_cast<size_t>((written + f) % m_capacity) * m_channels;
        std::copy_n(interleaved.data() + f * m_channels, m_channels, m_samples.data() + slot);
    }
    // Release pairs with the acquire in Read: a reader that sees this count also sees the samples.
    m_written.store(written + count, std::memory_order_release);
    if (count < frames) m_dropped.fetch_add(static_cast<int64_t>(frames - count), std::memory_order_relaxed);
    return count;
}

size_t AudioRing::Read(std::span<float> out)
{
    const size_t frames = out.size() / m_channels;
    const uint64_t read = m_read.load(std::memory_order_relaxed);
    const uint64_t written = m_written.load(std::memory_order_acquire);
    const size_t count = std::min(frames, static_cast<size_t>(written - read));
    for (size_t f = 0; f < count; ++f) {
        const size_t slot = static_cast<size_t>((read + f) % m_capacity) * m_channels;
        std::copy_n(m_samples.data() + slot, m_channels, out.data() + f * m_channels);
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count * m_channels), out.end(), 0.0f);
    // Stored after the copy, since Write may reuse these slots at once.
    m_read.store(read + count, std::memory_order_release);
    if (count < frames) m_missing.fetch_add(static_cast<int64_t>(frames - count), std::memory_order_relaxed);
    return count;
}

} // namespace zorvane::platform
