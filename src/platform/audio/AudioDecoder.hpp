#pragma once

#include "platform/audio/PcmAudio.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace zorvane::platform {

// Demuxers a song file may need; the rest (playlists, images, video-only formats) are refused
// before probing, so a hostile file cannot make FFmpeg open other files.
inline constexpr const char* kSongDemuxers = "mp3,mov,ogg,flac,wav,aac,matroska,w64,aiff,caf,amr,wv,asf,au,ape";

struct DecodeOptions {
    double maxSeconds = 20.0 * 60.0;         // longer files keep their beginning
    int64_t maxSamples = 1200LL * 48000 * 2; // all channels together; bounds memory for odd layouts
    bool keepSixteenBit = false;             // a source of 16 bits or fewer decodes into samples16
};

struct AudioDecodeResult {
    std::optional<PcmAudio> audio;
    std::string error;         // why there is no audio
    bool lengthCapped = false; // the file is longer than the options allow; audio holds its start
};

// Decodes the first audio stream of a song file (MP3, M4A/AAC, OGG/Vorbis, Opus, FLAC, WAV
// and the other formats a phone's song picker returns) into interleaved float PCM at the
// file's own sample rate and channel count. A missing, empty, non-audio, damaged or truncated
// file gives no audio and an error text.
[[nodiscard]] AudioDecodeResult DecodeAudioFile(const std::string& path, const DecodeOptions& options = {});
[[nodiscard]] AudioDecodeResult DecodeAudioMemory(std::span<const uint8_t> bytes, const DecodeOptions& options = {});

class SongFile; // an open song file, for AudioStream

struct AudioScanResult {
    std::optional<PcmAudio> start; // the first frames, as DecodeAudioFile gives them
    int64_t frames = 0;            // the whole song's, per channel
    bool sixteenBit = false;       // the samples are 16-bit ones (start.samples16)
    bool lengthCapped = false;
    std::shared_ptr<const SongFile> file; // kept open; null on failure
    std::string error;                    // as DecodeAudioFile's
};

// Decodes the file as DecodeAudioFile does, with the same checks and errors, keeping only its
// first keepSeconds (rounded up to whole frames): the song's length without its memory.
[[nodiscard]] AudioScanResult ScanAudioFile(const std::string& path, double keepSeconds,
                                            const DecodeOptions& options = {});

} // namespace zorvane::platform
