/*
 * Generates test sounds in memory and puts them on disk, whole or spoiled. The sound makers start
 * from a silent buffer of the right size and write interleaved samples into it, and
 * WriteAudioFixture hands the result to the encoder. The spoiling functions work on the raw bytes
 * of a file whatever its format, so they need an encoded file to exist first.
 */
#include "support/AudioFixtures.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

namespace zorvane::testing {
namespace {

// Sets both the length of a burst and the room ClickTimes demands for it. At 2000 Hz it holds six
// full cycles, so a burst starts and ends close to zero.
constexpr double kClickSeconds = 0.003;
constexpr double kClickHz = 2000.0;
constexpr float kClickAmplitude = 0.9f;

platform::PcmAudio Blank(int sampleRate, int channels, double seconds)
{
    platform::PcmAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    // Frames are rounded before multiplying by the channels, so the buffer holds whole frames: 0.5
    // s of stereo at 44100 is 22050 frames, 44100 samples. The length must not be negative.
    audio.samples.assign(static_cast<size_t>(std::llround(seconds * sampleRate)) * channels, 0.0f);
    return audio;
}

void FillGarbage(std::vector<uint8_t>& bytes, size_t from)
{
    // The generator restarts from the same seed on each call, so equal lengths get equal bytes.
    std::mt19937 random(20240305);
    for (size_t i = from; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random() & 0xff);
}

} // namespace

platform::PcmAudio ToneAudio(int sampleRate, const std::vector<double>& channelHz, double seconds, float amplitude)
{
    // The list of frequencies sets the channel count; a frequency of 0 leaves its channel silent.
    const int channels = static_cast<int>(channelHz.size());
    platform::PcmAudio audio = Blank(sampleRate, channels, seconds);
    for (int64_t i = 0; i < audio.FrameCount(); ++i)
        for (int c = 0; c < channels; ++c)
            audio.samples[i * channels + c] =
                amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * channelHz[c] * i / sampleRate));
    return audio;
}

platform::PcmAudio ClickAudio(int sampleRate, int channels, double seconds, double interval, double firstAt)
{
    platform::PcmAudio audio = Blank(sampleRate, channels, seconds);
    const auto burst = static_cast<int64_t>(kClickSeconds * sampleRate);
    // Positions come from ClickTimes, so a test that calls it with the same arguments gets the
    // times really used. The first time must not be negative, as it becomes an index.
    for (const double at : ClickTimes(seconds, interval, firstAt)) {
        const auto start = static_cast<int64_t>(std::llround(at * sampleRate));
        // The burst fits in seconds, but start is rounded to a frame, so the end is checked again
        // in frames.
        for (int64_t i = 0; i < burst && start + i < audio.FrameCount(); ++i) {
            const auto value =
                kClickAmplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * kClickHz * i / sampleRate));
            // Samples are replaced, not summed, so bursts that overlap cannot exceed the
            // amplitude.
            for (int c = 0; c < channels; ++c) audio.samples[(start + i) * channels + c] = value;
        }
    }
    return audio;
}

platform::PcmAudio SilenceAudio(int sampleRate, int channels, double seconds)
{
    return Blank(sampleRate, channels, seconds);
}

std::vector<double> ClickTimes(double seconds, double interval, double firstAt)
{
    std::vector<double> times;
    // A click that would not end before the sound does is left out: 2 s with interval 0.5 from 0
    // gives 0, 0.5, 1 and 1.5. The interval must be above zero or the loop would not end.
    for (double at = firstAt; at + kClickSeconds < seconds; at += interval) times.push_back(at);
    return times;
}

std::optional<std::string> WriteAudioFixture(const std::string& folder, const std::string& name,
                                             const platform::PcmAudio& audio, platform::AudioFileFormat format,
                                             std::string& error)
{
    const std::string path = folder + "/" + name + platform::FileExtension(format);
    if (!platform::EncodeAudioFile(path, audio, format, error)) return std::nullopt;
    return path;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened reads as empty, which is why the copying functions below return
    // false on no bytes.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteGarbage(const std::string& path, size_t size)
{
    std::vector<uint8_t> bytes(size);
    FillGarbage(bytes, 0);
    return WriteFileBytes(path, bytes);
}

bool WriteTruncatedCopy(const std::string& from, const std::string& to, double keepFraction)
{
    std::vector<uint8_t> bytes = ReadFileBytes(from);
    if (bytes.empty()) return false;
    // The size rounds down. The fraction must lie between 0 and 1, since a larger one would pad
    // the copy with zeros.
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keepFraction));
    return WriteFileBytes(to, bytes);
}

bool WriteDamagedCopy(const std::string& from, const std::string& to, double fromFraction)
{
    std::vector<uint8_t> bytes = ReadFileBytes(from);
    if (bytes.empty()) return false;
    // The length stays the same: with 1000 bytes and 0.5, bytes 0 to 499 are kept and the rest
    // overwritten. A fraction of 1 changes nothing.
    FillGarbage(bytes, static_cast<size_t>(static_cast<double>(bytes.size()) * fromFraction));
    return WriteFileBytes(to, bytes);
}

} // namespace zorvane::testing
