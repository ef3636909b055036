// Song bytes through FFmpeg's probing and decoding as the song picker's file reaches it.
#include "platform/audio/AudioDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorvane::platform::DecodeOptions options;
    options.maxSeconds = 30.0; // keeps a tiny file that declares hours of silence quick
    const auto result = zorvane::platform::DecodeAudioMemory({data, size}, options);
    if (result.audio == std::nullopt && result.error.empty()) __builtin_trap(); // no audio must say why
    return 0;
}
