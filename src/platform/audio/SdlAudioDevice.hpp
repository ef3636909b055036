#pragma once

#include "platform/audio/AudioDevice.hpp"

#include <cstdint>
#include <string>

namespace zorvane::platform {

// The desktop's default audio output through SDL2, pulling float samples from its own thread.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False, with the reason in Error(), when there is no device to play on.
    [[nodiscard]] bool Start(const AudioFormat& format, PullCallback pull) override;
    void Stop() override;
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    PullCallback m_pull;
    std::uint32_t m_device = 0;
    std::string m_error;
};

} // namespace zorvane::platform
