/*
 * Generates sound in memory for audio tests and writes fixture files, whole, cut short or partly
 * overwritten. The generators start from a silent buffer of interleaved float samples; the drum
 * loop and babble then mix their sounds in through AddSound, so overlapping sounds sum. Randomness
 * comes from fixed or caller-given seeds, which makes a repeated call give the same result.
 * ClickTimes and DrumLoopBeats also drive the audio builders, so the times a test compares with
 * are the ones used for placement.
 */
#include "support/AudioFixtures.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>

namespace zorvane::testing {
namespace {

// At 2000 Hz this holds six full cycles, so a burst starts and ends near zero.
constexpr double kClickSeconds = 0.003;
constexpr double kClickHz = 2000.0;
constexpr float kClickAmplitude = 0.9f;

platform::PcmAudio Blank(int sampleRate, int channels, double seconds)
{
    platform::PcmAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    // Frames are rounded before multiplying by channels, so the buffer holds whole frames: 0.5 s
    // at 44100 Hz in stereo is 22050 frames, 44100 samples.
    audio.samples.assign(static_cast<size_t>(std::llround(seconds * sampleRate)) * channels, 0.0f);
    return audio;
}

void FillGarbage(std::vector<uint8_t>& bytes, size_t from)
{
    // Reseeded on every call, so the garbage depends only on how many bytes are filled; a start at
    // or past the end changes nothing.
    std::mt19937 random(20240305);
    for (size_t i = from; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random() & 0xff);
}

} // namespace

platform::PcmAudio ToneAudio(int sampleRate, const std::vector<double>& channelHz, double seconds, float amplitude)
{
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
    for (const double at : ClickTimes(seconds, interval, firstAt)) {
        const auto start = static_cast<int64_t>(std::llround(at * sampleRate));
        for (int64_t i = 0; i < burst && start + i < audio.FrameCount(); ++i) {
            const auto value =
                kClickAmplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * kClickHz * i / sampleRate));
            // Assigned, not added: if clicks are closer together than a burst, the later one
            // overwrites the earlier one's tail.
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
    // Only clicks that end before the sound does are listed: 1 s with interval 0.25 from 0 gives
    // 0, 0.25, 0.5 and 0.75. The interval must be positive or the loop does not end.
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
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same as an empty file; the copy
    // functions below treat both as failure.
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
    // The size is rounded down, so half of 1001 bytes keeps 500. The fraction should lie between 0
    // and 1, since a larger one would pad with zeros.
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keepFraction));
    return WriteFileBytes(to, bytes);
}

bool WriteDamagedCopy(const std::string& from, const std::string& to, double fromFraction)
{
    std::vector<uint8_t> bytes = ReadFileBytes(from);
    if (bytes.empty()) return false;
    FillGarbage(bytes, static_cast<size_t>(static_cast<double>(bytes.size()) * fromFraction));
    return WriteFileBytes(to, bytes);
}

} // namespace zorvane::testing

namespace zorvane::testing {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double BpmAt(const DrumLoop& loop, double at)
{
    // The tempo list must not be empty. Its first entry also covers times before its own start,
    // and the last entry that matches wins, so steps must be in ascending order of time.
    double bpm = loop.tempo.front().bpm;
    for (const DrumLoop::Step& step : loop.tempo)
        if (at >= step.fromSeconds) bpm = step.bpm;
    return bpm;
}

// Adds a sound of `length` seconds at `at` to both channels, sample by sample from make(t).
template <typename Make>
void AddSound(platform::PcmAudio& audio, double at, double length, Make make)
{
    const auto start = static_cast<int64_t>(std::llround(at * audio.sampleRate));
    const auto count = static_cast<int64_t>(length * audio.sampleRate);
    // A sound that runs past the end is cut off there. The start has no lower check, so `at` must
    // not be negative.
    for (int64_t i = 0; i < count && start + i < audio.FrameCount(); ++i) {
        // Called once per frame, in time order, with t counted from the sound's start; the hat's
        // differencing relies on that order. The channels share the one value.
        const auto value = static_cast<float>(make(static_cast<double>(i) / audio.sampleRate));
        for (int c = 0; c < audio.channels; ++c) audio.samples[(start + i) * audio.channels + c] += value;
    }
}

void AddKick(platform::PcmAudio& audio, double at)
{
    // A falling sine: its phase is the integral of 45 + 75 e^(-t / 0.04) Hz.
    AddSound(audio, at, 0.35, [](double t) {
        // The pitch falls from 120 Hz towards 45 Hz. Integrating it keeps the phase right, where
        // multiplying the current frequency by t would bend the pitch further.
        const double phase = kTwoPi * (45.0 * t + 75.0 * 0.04 * (1.0 - std::exp(-t / 0.04)));
        return 0.8 * std::exp(-t / 0.12) * std::sin(phase);
    });
}

void AddSnare(platform::PcmAudio& audio, double at, std::mt19937& random)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    AddSound(audio, at, 0.2, [&](double t) {
        return 0.4 * std::exp(-t / 0.05) * noise(random) + 0.3 * std::exp(-t / 0.04) * std::sin(kTwoPi * 190.0 * t);
    });
}

void AddHat(platform::PcmAudio& audio, double at, double amplitude, std::mt19937& random)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    double last = 0.0;
    AddSound(audio, at, 0.06, [&](double t) {
        const double now = noise(random);
        const double high = now - last; // differenced noise: mostly high frequencies
        last = now;
        return amplitude * std::exp(-t / 0.015) * high;
    });
}

} // namespace

std::vector<double> DrumLoopBeats(const DrumLoop& loop)
{
    std::vector<double> beats;
    // The step uses the tempo at the beat being left, so a change inside a beat takes effect from
    // the next one. At 120 bpm, 20 s without an intro gives 40 beats, 0 to 19.5; one in the last
    // 0.05 s is left out.
    for (double at = loop.introSeconds; at < loop.seconds - 0.05; at += 60.0 / BpmAt(loop, at)) beats.push_back(at);
    return beats;
}

platform::PcmAudio DrumLoopAudio(const DrumLoop& loop)
{
    platform::PcmAudio audio = Blank(loop.sampleRate, 2, loop.seconds);
    // One generator serves all snares and hats in beat order, so changing how many values one
    // sound draws alters the noise of every later one.
    std::mt19937 random(4242);
    const std::vector<double> beats = DrumLoopBeats(loop);
    for (size_t i = 0; i < beats.size(); ++i) {
        const double at = beats[i];
        const double period = 60.0 / BpmAt(loop, at);
        if (i % 2 == 0) AddKick(audio, at);
        else AddSnare(audio, at, random);
        AddHat(audio, at, 0.25, random);
        // At 120 bpm with swing 1/6 the off-beat hat comes 0.5 * (0.5 + 1/6) = 0.333 s after the
        // beat. One that falls past the end adds nothing.
        AddHat(audio, at + period * (0.5 + loop.swing), 0.15, random);
    }
    return audio;
}

platform::PcmAudio BabbleAudio(int sampleRate, double seconds, uint32_t seed)
{
    platform::PcmAudio audio = Blank(sampleRate, 2, seconds);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> length(0.08, 0.32), gap(0.03, 0.45), pitch(100.0, 240.0);
    std::uniform_real_distribution<double> noise(-1.0, 1.0), loudness(0.2, 0.5);
    // Together with the syllable length added at the end of the body, this puts each gap after the
    // previous syllable's end, so syllables never overlap.
    for (double at = gap(random); at < seconds; at += gap(random)) {
        const double syllable = length(random), f0 = pitch(random), level = loudness(random);
        AddSound(audio, at, syllable, [&](double t) {
            // Half a sine period rises from zero and returns to it, so a syllable has no hard edge
            // unless the end of the audio cuts it.
            const double envelope = std::sin(std::numbers::pi * t / syllable);
            double voiced = 0.0;
            for (int h = 1; h <= 6; ++h) voiced += std::sin(kTwoPi * f0 * h * (1.0 + 0.1 * t) * t) / h;
            // The weights 1/h for six harmonics sum to 2.45, so dividing by 2.5 keeps the voiced
            // part within 1. With a level below 0.5 the peak stays under 0.5 * (0.6 + 0.15) =
            // 0.375.
            return level * envelope * (0.6 * voiced / 2.5 + 0.15 * noise(random));
        });
        at += syllable;
    }
    return audio;
}

platform::PcmAudio NoiseAudio(int sampleRate, double seconds, float amplitude, uint32_t seed)
{
    platform::PcmAudio audio = Blank(sampleRate, 2, seconds);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    // Each sample is drawn on its own, so left and right differ, unlike sounds mixed in by
    // AddSound.
    for (float& sample : audio.samples) sample = noise(random);
    return audio;
}

} // namespace zorvane::testing
