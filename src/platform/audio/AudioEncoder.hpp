#pragma once

#include "platform/audio/PcmAudio.hpp"

#include <string>

namespace zorvane::platform {

enum class AudioFileFormat { Wav, Flac, Mp3, M4a, OggVorbis, Opus };

// The container's usual extension, with the dot (".m4a", ".opus").
[[nodiscard]] const char* FileExtension(AudioFileFormat format);
// Whether this build of FFmpeg has the encoder and muxer the format needs.
[[nodiscard]] bool AudioEncoderAvailable(AudioFileFormat format);

// Encodes PCM into a song file (16-bit WAV, FLAC, MP3 through LAME, AAC in M4A, Vorbis in Ogg,
// Opus in Ogg; lossy ones at 128 kbit/s). False with the reason, and no file, on failure.
// Opus takes 48000 Hz only.
[[nodiscard]] bool EncodeAudioFile(const std::string& path, const PcmAudio& audio, AudioFileFormat format,
                                   std::string& error);

} // namespace zorvane::platform
