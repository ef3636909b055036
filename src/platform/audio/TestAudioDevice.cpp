/*
 * Plays the part of an audio device whose callback runs only when Pull is called. Each method
 * takes the same mutex, and Pull keeps it during the callback, so a callback that calls this
 * device would deadlock.
 */
#include "platform/audio/TestAudioDevice.hpp"

namespace zorvane::platform {

bool TestAudioDevice::Start(const AudioFormat& format, PullCallback pull)
{
    std::lock_guard lock(m_mutex);
    // A held callback means running, so a second Start fails and leaves the first one's format and
    // callback in place.
    if (m_pull || !pull || format.channels < 1 || format.sampleRate < 1) return false;
    m_format = format;
    m_pull = std::move(pull);
    return true;
}

void TestAudioDevice::Stop()
{
    std::lock_guard lock(m_mutex);
    m_pull = nullptr;
}

std::vector<float> TestAudioDevice::Pull(int frameCount)
{
    std::lock_guard lock(m_mutex);
    if (!m_pull || frameCount <= 0) return {};
    std::vector<float> out(static_cast<size_t>(frameCount) * m_format.channels);
    m_pull(out);
    return out;
}

bool TestAudioDevice::Running() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_pull);
}

AudioFormat TestAudioDevice::Format() const
{
    std::lock_guard lock(m_mutex);
    return m_format;
}

} // namespace zorvane::platform
