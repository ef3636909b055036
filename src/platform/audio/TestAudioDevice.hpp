#pragma once

#include "platform/audio/AudioDevice.hpp"

#include <mutex>
#include <vector>

namespace zorvane::platform {

// A device without a sound card: the caller pulls, on the thread of its choice, when it likes.
class TestAudioDevice final : public AudioDevice {
public:
    bool Start(const AudioFormat& format, PullCallback pull) override;
    void Stop() override;

    // frameCount frames from the callback, interleaved; empty while stopped.
    [[nodiscard]] std::vector<float> Pull(int frameCount);
    [[nodiscard]] bool Running() const;
    [[nodiscard]] AudioFormat Format() const;

private:
    mutable std::mutex m_mutex; // Stop must not return while a Pull is inside the callback
    PullCallback m_pull;
    AudioFormat m_format;
};

} // namespace zorvane::platform
