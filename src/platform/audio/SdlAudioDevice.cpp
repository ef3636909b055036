#include "platform/audio/SdlAudioDevice.hpp"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <span>

namespace zorvane::platform {

SdlAudioDevice::~SdlAudioDevice()
{
    Stop();
}

namespace {

// ALSA prints several lines of its own when there is no sound card; SDL's error says it in one.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool SdlAudioDevice::Start(const AudioFormat& format, PullCallback pull)
{
    snd_lib_error_set_handler(&QuietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    m_pull = std::move(pull);
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 1024; // about 23 ms at 44.1 kHz: short enough to follow the picture
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: the ring holds the mixer's own rate and channel count.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (m_device == 0) {
        m_error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Stop()
{
    if (m_device == 0) return;
    // Closing waits for a running callback, so none runs after this returns.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->m_pull(std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float)));
}

} // namespace zorvane::platform
