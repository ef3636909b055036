#pragma once

#include "platform/audio/AudioEncoder.hpp"
#include "platform/audio/PcmAudio.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::testing {

// Generated sound for the audio tests: one sine per channel, a click track, silence.
[[nodiscard]] platform::PcmAudio ToneAudio(int sampleRate, const std::vector<double>& channelHz, double seconds,
                                           float amplitude = 0.5f);
// A 3 ms burst of 2 kHz at 0.9 on every channel every `interval` seconds from `firstAt`.
[[nodiscard]] platform::PcmAudio ClickAudio(int sampleRate, int channels, double seconds, double interval,
                                            double firstAt);
[[nodiscard]] platform::PcmAudio SilenceAudio(int sampleRate, int channels, double seconds);
// Seconds at which ClickAudio puts its clicks.
[[nodiscard]] std::vector<double> ClickTimes(double seconds, double interval, double firstAt);

// A drum loop: kick on beats 1 and 3, snare on 2 and 4, hi-hats on every beat and between
// them. The tempo may change (each step from its second on); swing delays the off-beat hats
// by that share of a beat after the half (1/6 gives the triplet swing); an intro of silence
// comes first.
struct DrumLoop {
    struct Step {
        double fromSeconds;
        double bpm;
    };
    std::vector<Step> tempo{{0.0, 120.0}};
    double seconds = 20.0;
    double introSeconds = 0.0;
    double swing = 0.0;
    int sampleRate = 44100;
};
[[nodiscard]] platform::PcmAudio DrumLoopAudio(const DrumLoop& loop); // stereo
// Seconds of the loop's beats (every quarter note, the first at the intro's end).
[[nodiscard]] std::vector<double> DrumLoopBeats(const DrumLoop& loop);
// Speech-like babble: voiced syllables of random length, pitch and gap, no pulse.
[[nodiscard]] platform::PcmAudio BabbleAudio(int sampleRate, double seconds, uint32_t seed = 7);
// Steady white noise.
[[nodiscard]] platform::PcmAudio NoiseAudio(int sampleRate, double seconds, float amplitude = 0.3f, uint32_t seed = 11);

// Encodes the sound as folder/name plus the format's extension; the path, or no value with
// the encoder's reason in `error`.
[[nodiscard]] std::optional<std::string> WriteAudioFixture(const std::string& folder, const std::string& name,
                                                           const platform::PcmAudio& audio,
                                                           platform::AudioFileFormat format, std::string& error);

[[nodiscard]] std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Bytes that no demuxer takes for audio (seeded, so every run writes the same file).
bool WriteGarbage(const std::string& path, size_t size);
// A copy that keeps only the first keepFraction of the bytes, as an interrupted download does.
bool WriteTruncatedCopy(const std::string& from, const std::string& to, double keepFraction);
// A copy whose bytes from fromFraction on are overwritten with garbage.
bool WriteDamagedCopy(const std::string& from, const std::string& to, double fromFraction);

} // namespace zorvane::testing
