// Writes the demo's inputs into one folder: a 30 s drum and bass loop, five photos, a profile
// picture, a song thumbnail, and the launch and session files that point at them. The output
// is the same on every run: all randomness comes from fixed seeds.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kSampleRate = 44100;
// One beat is 22050 samples and a bar 88200, or 2 s, so the 30 s song holds exactly 15 bars.
constexpr int kBeatSamples = kSampleRate / 2; // 120 beats per minute
constexpr int kBarSamples = kBeatSamples * 4;
constexpr int kSongSamples = kSampleRate * 30;
constexpr int kFadeOutSamples = kSampleRate / 4;
constexpr const char* kSongTitle = "Demo Beat";

// splitmix64: small, fast and identical on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        // The state advances before it is mixed, and unsigned overflow wraps by definition, so a
        // seed gives one fixed sequence.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The shift keeps 24 bits, which a float holds exactly. The largest result is therefore 1 -
    // 2^-24 and rounding can't lift it to 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); } // [0, 1)
    float Noise() { return Unit() * 2.0f - 1.0f; }                                             // [-1, 1)

private:
    uint64_t m_state;
};

// The mix in progress: every voice is summed here at its own level, and sums may pass 1.0 because
// WriteWav scales the whole song by its peak.
struct Stereo {
    std::vector<float> left = std::vector<float>(kSongSamples, 0.0f);
    std::vector<float> right = std::vector<float>(kSongSamples, 0.0f);

    void Add(int64_t sampleIndex, float value, float pan) // pan: -1 left .. 1 right
    {
        // Samples outside the song are dropped, so a voice may start early or ring past the end
        // without its caller checking bounds.
        if (sampleIndex < 0 || sampleIndex >= kSongSamples) return;
        // Panning only lowers the far side: at pan 0.3 the left gets 0.7 of the value and the
        // right all of it, and at 0 both get all.
        left[sampleIndex] += value * std::min(1.0f, 1.0f - pan);
        right[sampleIndex] += value * std::min(1.0f, 1.0f + pan);
    }
};

float MidiToHz(int note)
{
    // Note 69 is 440 Hz and 12 notes make an octave: note 33 is three octaves lower, 55 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// One-pole filter coefficient for a cutoff frequency.
float PoleFor(float cutoffHz)
{
    // The result is the share of the old output kept per sample: about 0.94 at 420 Hz, about 0.40
    // at 6500 Hz. A lower cutoff gives a value nearer 1.
    return std::exp(-kTwoPi * cutoffHz / kSampleRate);
}

// A sine that sweeps from ~150 Hz down to 50 Hz: the loudest low event of each beat.
void AddKick(Stereo& mix, int64_t start)
{
    float phase = 0.0f;
    const int length = kSampleRate * 7 / 20;
    for (int n = 0; n < length; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        // The pitch changes at every sample, so the phase is summed step by step. Computing it as
        // frequency times t would bend the sweep, since the new pitch would apply to all the time
        // already passed.
        phase += kTwoPi * (50.0f + 100.0f * std::exp(-t / 0.04f)) / kSampleRate;
        // A burst over the first 90 samples, about 2 ms, gives the drum its attack.
        const float click = n < 90 ? 0.3f * (1.0f - n / 90.0f) : 0.0f;
        // The decay is still near 4% after 0.35 s, so the last 1000 samples ramp down to avoid an
        // audible step.
        const float tail = std::min(1.0f, static_cast<float>(length - n) / 1000.0f);
        mix.Add(start + n, tail * std::exp(-t / 0.11f) * (std::sin(phase) + click), 0.0f);
    }
}

// A drum hit made of high-passed noise, with an optional short tone under it.
struct NoiseHit {
    // The field order matters: kSnare and kHiHat use designated initializers, which must follow
    // it. Fields they leave out keep these defaults, so the snare takes its 1000 Hz cutoff, noise
    // level, noise decay and length from here.
    float cutoffHz = 1000.0f, noiseLevel = 0.5f, noiseDecay = 0.075f; // decays: seconds to fall to 1/e
    float toneHz = 0.0f, toneLevel = 0.0f, pan = 0.0f;
    int lengthSamples = kSampleRate / 4;
};
constexpr NoiseHit kSnare{.toneHz = 185.0f, .toneLevel = 0.28f, .pan = -0.05f};
constexpr NoiseHit kHiHat{
    .cutoffHz = 6500.0f, .noiseLevel = 0.24f, .noiseDecay = 0.014f, .pan = 0.3f, .lengthSamples = kSampleRate / 16};

// Draws one random number per sample, even for samples that Stereo::Add drops. Changing a hit's
// length or the order of hits therefore changes the noise of every later hit.
void AddNoiseHit(Stereo& mix, int64_t start, Rng& rng, const NoiseHit& hit, float gain = 1.0f)
{
    const float pole = PoleFor(hit.cutoffHz);
    float low = 0.0f;
    for (int n = 0; n < hit.lengthSamples; ++n) {
        const float t = static_cast<float>(n) / kSampleRate;
        const float noise = rng.Noise();
        // `low` follows the noise through a one-pole low-pass; subtracting it from the noise below
        // leaves the high frequencies.
        low = noise + pole * (low - noise);
        const float tone = hit.toneLevel * std::sin(kTwoPi * hit.toneHz * t) * std::exp(-t / 0.05f);
        mix.Add(start + n, gain * (hit.noiseLevel * (noise - low) * std::exp(-t / hit.noiseDecay) + tone), hit.pan);
    }
}

// A saw and a square blended and passed through a low-pass, so the bass is round, not buzzy.
void AddBassNote(Stereo& mix, int64_t start, int lengthSamples, float hz)
{
    const float pole = PoleFor(420.0f);
    float phase = 0.0f;
    float smooth = 0.0f;
    for (int n = 0; n < lengthSamples; ++n) {
        // The phase counts turns, not radians, and is wrapped into [0, 1), the range both
        // waveforms in `raw` expect.
        phase += hz / kSampleRate;
        phase -= std::floor(phase);
        const float raw = 0.6f * (2.0f * phase - 1.0f) + 0.4f * (phase < 0.5f ? 1.0f : -1.0f);
        smooth = raw + pole * (smooth - raw);
        // Ramps of 200 samples in and 600 out keep the note from clicking at its ends.
        const float attack = std::min(1.0f, n / 200.0f);
        const float release = std::min(1.0f, static_cast<float>(lengthSamples - n) / 600.0f);
        const float decay = std::exp(-static_cast<float>(n) / (kSampleRate * 0.35f));
        // The decay takes away only half of the level, so a long note settles towards 0.35 of the
        // filtered wave instead of silence.
        mix.Add(start + n, 0.7f * smooth * attack * release * (0.5f + 0.5f * decay), 0.0f);
    }
}

// Drums on every bar; the bass follows Am, F, C, G.
void AddBar(Stereo& mix, int bar, Rng& rng)
{
    // MIDI root notes, one a bar, repeating every four bars.
    static const int kRoots[] = {33, 29, 36, 31};
    // Bass notes sit between the kicks, in sixteenths: start, length and interval above the root.
    static const int kBassNotes[][3] = {{2, 2, 0}, {6, 1, 12}, {7, 2, 0}, {10, 2, 7}, {14, 2, 10}};
    const int64_t barStart = static_cast<int64_t>(bar) * kBarSamples;
    const int eighth = kBeatSamples / 2;
    // 5512, cut from 5512.5. The last bass note starts 7 samples early as a result, but each bar
    // starts from barStart, so the error doesn't build up.
    const int sixteenth = kBeatSamples / 4;
    for (int beat = 0; beat < 4; ++beat) {
        AddKick(mix, barStart + beat * kBeatSamples);
        // The snare falls on the second and fourth beats. Snares draw from rng before the bar's
        // hi-hats do, so swapping the loops would change the sound.
        if (beat == 1 || beat == 3) AddNoiseHit(mix, barStart + beat * kBeatSamples, rng, kSnare);
    }
    for (int e = 0; e < 8; ++e) AddNoiseHit(mix, barStart + e * eighth, rng, kHiHat, e % 2 == 0 ? 1.0f : 0.67f);
    for (const auto& note : kBassNotes) {
        const float hz = MidiToHz(kRoots[bar % 4] + note[2]);
        // The tenth left off parts a note from the next. The entry {6, 1, 12} starts 33072 samples
        // into the bar, lasts 4960 and sounds an octave above the root.
        AddBassNote(mix, barStart + note[0] * sixteenth, note[1] * sixteenth * 9 / 10, hz);
    }
}

// Writes the lowest byte first whatever the host's byte order: 44100 in 4 bytes is 44 AC 00 00 in
// hex. byteCount must be at most 4, since shifting a 32-bit value further is undefined.
void PutLe(std::ofstream& out, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const fs::path& path, const Stereo& mix)
{
    // Starting just above zero keeps the gain finite for a silent mix.
    float peak = 1e-6f;
    for (int i = 0; i < kSongSamples; ++i) peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    const float gain = 0.89f / peak; // about -1 dBFS
    // Two channels of 2 bytes make 4 bytes a frame.
    const uint32_t dataBytes = static_cast<uint32_t>(kSongSamples) * 4;
    // A LIST/INFO chunk names the song, as a tagged song file from a phone would.
    const std::string title = std::string(kSongTitle) + std::string(std::strlen(kSongTitle) % 2 ? 1 : 2, '\0');
    // The type "INFO" takes 4 bytes, the INAM id and size 8. The title is padded to an even length
    // with at least one zero, since RIFF chunks are aligned to 2 bytes: "Demo Beat" becomes 10
    // bytes, so this is 22.
    const auto infoBytes = static_cast<uint32_t>(4 + 8 + title.size());
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header. The 36 is "WAVE" (4), the format chunk with
    // its header (24) and the data header (8); the further 8 is the LIST header. A new chunk must
    // be added here too.
    PutLe(out, 36 + 8 + infoBytes + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    // Format chunk: its size, PCM, 2 channels, rate, bytes per second, bytes per frame, bits per sample.
    const std::pair<uint32_t, int> format[] = {{16, 4}, {1, 2}, {2, 2}, {kSampleRate, 4}, {kSampleRate * 4, 4},
                                               {4, 2},  {16, 2}};
    for (const auto& [value, byteCount] : format) PutLe(out, value, byteCount);
    out.write("LIST", 4);
    PutLe(out, infoBytes, 4);
    out.write("INFOINAM", 8);
    PutLe(out, static_cast<uint32_t>(title.size()), 4);
    out.write(title.data(), static_cast<std::streamsize>(title.size()));
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (int i = 0; i < kSongSamples; ++i) {
        // Stays at 1 until the last quarter second, then falls in a straight line to almost
        // nothing.
        const float fade = std::min(1.0f, static_cast<float>(kSongSamples - i) / kFadeOutSamples);
        for (const float v : {mix.left[i], mix.right[i]}) {
            const long s = std::lround(std::clamp(v * gain * fade, -1.0f, 1.0f) * 32767.0f);
            // The cast to int16_t keeps the sign, and PutLe takes the low two bytes of the widened
            // value: -1 is written as FF FF.
            PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)), 2);
        }
    }
    // Closing flushes the buffer, so a late write failure shows in the stream state tested next.
    out.close();
    if (!out) std::cerr << "MakeDemoAssets: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return static_cast<bool>(out);
}

bool WriteSong(const fs::path& path)
{
    Stereo mix;
    Rng rng(20240601);
    // Rounds up, so a song length that isn't a whole number of bars would still be filled to its
    // end, with Stereo::Add cutting the excess.
    const int barCount = (kSongSamples + kBarSamples - 1) / kBarSamples;
    for (int bar = 0; bar < barCount; ++bar) AddBar(mix, bar, rng);
    return WriteWav(path, mix);
}

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// Blends from a to b. t isn't clamped: values outside 0 to 1 run past the two colours, and
// WritePng clamps the final channels.
Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Bytes(int r, int g, int b)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}
// How much of a pixel lies inside a shape, from its signed distance in pixels (negative: inside).
float Cover(float distancePx)
{
    // Gives shapes a smooth edge one pixel wide: distance -0.5 is fully covered, 0 is half, 0.5 is
    // none.
    return std::clamp(0.5f - distancePx, 0.0f, 1.0f);
}
float Circle(float x, float y, float cx, float cy, float radius)
{
    return std::hypot(x - cx, y - cy) - radius;
}
// A repeatable value in [0, 1) per integer cell.
float Hash(int x, int y)
{
    // Unsigned arithmetic makes the overflow of these products well defined, so a cell has the
    // same value on every run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0f;
}
Rgb Hue(float h) // h in turns
{
    // Three cosines a third of a turn apart. Whole turns repeat, and h = 0 gives (1, 0.25, 0.25),
    // a soft red.
    const auto channel = [h](float offset) { return 0.5f + 0.5f * std::cos(kTwoPi * (h + offset)); };
    return {channel(0.0f), channel(-1.0f / 3.0f), channel(-2.0f / 3.0f)};
}

struct Picture {
    const char* name;
    int width;
    int height;
    // Called once per pixel with y growing downwards. A painter must depend only on its arguments,
    // as nothing is carried from one pixel to the next.
    Rgb (*paint)(float x, float y, float w, float h); // colour at a pixel centre
};

bool WritePng(const fs::path& path, const Picture& picture)
{
    const int width = picture.width, height = picture.height;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = picture.paint(x + 0.5f, y + 0.5f, w, h);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            for (const float v : {c.r, c.g, c.b})
                *p++ = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        }
    }
    // libpng's simplified API needs the struct zeroed and its version set before the write call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * 3, nullptr) == 0) {
        std::cerr << "MakeDemoAssets: cannot write " << path << ": " << image.message << "\n";
        return false;
    }
    return true;
}

Rgb SunOverHills(float x, float y, float w, float h)
{
    Rgb c = Mix(Bytes(38, 92, 178), Bytes(255, 190, 130), std::pow(y / (h * 0.7f), 1.5f));
    const float sun = Circle(x, y, w * 0.68f, h * 0.40f, h * 0.10f);
    // Inside the disc the distance is held at 0, so the glow is at most half strength; outside it
    // fades with distance. The disc itself is painted over it next.
    c = Mix(c, Bytes(255, 236, 150), 0.5f * std::exp(-std::max(0.0f, sun) / (h * 0.06f)));
    c = Mix(c, Bytes(255, 244, 190), Cover(sun));
    const float far = h * (0.62f + 0.05f * std::sin(x * 0.004f + 1.0f));
    // Uses the vertical distance to the ridge: everything below it is covered. The nearer ridge
    // comes later and so hides this one.
    c = Mix(c, Bytes(86, 150, 92), Cover(far - y));
    const float nearTop = h * (0.74f + 0.07f * std::sin(x * 0.0065f + 2.5f));
    return Mix(c, Mix(Bytes(48, 112, 56), Bytes(28, 70, 34), (y - nearTop) / h * 3.0f), Cover(nearTop - y));
}

Rgb Bubbles(float x, float y, float w, float h)
{
    Rgb c = Mix(Bytes(94, 38, 140), Bytes(24, 160, 170), y / h);
    // Seeded afresh for every pixel so that all pixels see the same 28 bubbles. Each bubble takes
    // four draws in a fixed order: x, y, radius, hue.
    Rng rng(7);
    for (int i = 0; i < 28; ++i) {
        const float cx = rng.Unit() * w, cy = rng.Unit() * h, r = (0.04f + 0.12f * rng.Unit()) * w;
        const float d = Circle(x, y, cx, cy, r);
        c = Mix(c, Hue(rng.Unit()), 0.35f * Cover(d));
        // The expression is negative for d between -6 and 0, which makes a white rim 6 pixels wide
        // just inside the edge.
        c = Mix(c, Bytes(255, 255, 255), 0.8f * Cover(std::fabs(d + 3.0f) - 3.0f));
    }
    return c;
}

Rgb RainbowStripes(float x, float y, float w, float)
{
    const float stripe = (x + y) / (w * 0.12f);
    // Dividing by 7 gives seven hues before the colours repeat.
    Rgb c = Hue(std::floor(stripe) / 7.0f);
    c = Mix(c, Bytes(255, 255, 255), Cover(std::fabs(stripe - std::round(stripe)) * w * 0.12f - 4.0f));
    return Mix(c, Bytes(250, 250, 245), Cover(Circle(x, y, w * 0.5f, w * 0.5f, w * 0.22f)));
}

Rgb NightCity(float x, float y, float w, float h)
{
    Rgb c = Mix(Bytes(6, 10, 40), Bytes(46, 40, 100), y / h);
    // About 0.15% of the pixels become stars. The moon and buildings are painted later and cover
    // them.
    if (Hash(static_cast<int>(x), static_cast<int>(y)) > 0.9985f) c = Bytes(255, 255, 230);
    c = Mix(c, Bytes(240, 240, 220), Cover(Circle(x, y, w * 0.18f, h * 0.2f, h * 0.08f)));
    const int column = static_cast<int>(x / (w / 24.0f));
    // There are 24 buildings, 80 pixels wide in a 1920 picture. The second Hash argument, 99 here
    // and 5 for the wall, gives each building independent values.
    const float roof = h * (0.45f + 0.35f * Hash(column, 99));
    if (y < roof) return c;
    Rgb wall = Mix(Bytes(20, 22, 34), Bytes(36, 38, 56), Hash(column, 5));
    const int wx = static_cast<int>(x / 14.0f), wy = static_cast<int>((y - roof) / 20.0f);
    // Windows repeat every 14 by 20 pixels, with the first 5 across and 8 down left as wall. Rows
    // count from the roof, so they line up within a building.
    const bool inWindow = std::fmod(x, 14.0f) > 5.0f && std::fmod(y - roof, 20.0f) > 8.0f;
    // The column offset keeps neighbouring buildings from sharing one pattern; about 45% of the
    // windows are lit.
    if (inWindow && Hash(wx, wy + column * 131) > 0.55f) wall = Bytes(255, 210, 110);
    return wall;
}

Rgb Flower(float x, float y, float w, float h)
{
    Rgb c = Mix(Bytes(150, 210, 120), Bytes(40, 110, 60), y / h);
    const float cx = w * 0.5f, cy = h * 0.42f, dx = x - cx, dy = y - cy;
    c = Mix(c, Bytes(30, 120, 40), Cover(std::fabs(dx) - 10.0f) * (y > cy ? 1.0f : 0.0f));
    const float angle = std::atan2(dy, dx), radius = std::hypot(dx, dy);
    // The absolute cosine peaks every 72 degrees, which makes five petals. In a 900-wide picture
    // they reach 324 pixels at the tips and about 178 between them, so the division by petal below
    // is never by zero.
    const float petal = w * 0.36f * (0.55f + 0.45f * std::fabs(std::cos(2.5f * angle)));
    c = Mix(c, Mix(Bytes(255, 120, 170), Bytes(200, 30, 90), radius / petal), Cover(radius - petal));
    return Mix(c, Bytes(255, 205, 40), Cover(radius - w * 0.09f));
}

Rgb Avatar(float x, float y, float w, float h)
{
    Rgb c = Mix(Bytes(90, 160, 230), Bytes(40, 90, 170), y / h);
    const Rgb person = Bytes(245, 235, 220);
    c = Mix(c, person, Cover(Circle(x, y, w * 0.5f, h * 0.38f, w * 0.18f)));
    // The shoulders are a large circle centred just below the bottom edge, so only its top shows.
    c = Mix(c, person, Cover(Circle(x, y, w * 0.5f, h * 1.02f, w * 0.40f)));
    // The arguments are in reverse order to the other blends: the picture shows inside the circle
    // and white outside, as the PNG has no alpha channel.
    return Mix(Bytes(255, 255, 255), c, Cover(Circle(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2.0f)));
}

Rgb VinylThumb(float x, float y, float w, float h)
{
    Rgb c = Mix(Bytes(255, 110, 60), Bytes(140, 30, 120), (x + y) / (w + h));
    const float radius = std::hypot(x - w * 0.5f, y - h * 0.5f);
    // The grey swings between 0.04 and 0.12 about every 3.7 pixels, which draws the grooves.
    const float groove = 0.08f + 0.04f * std::sin(radius * 1.7f);
    c = Mix(c, Rgb{groove, groove, groove}, Cover(radius - w * 0.45f));
    c = Mix(c, Bytes(250, 200, 60), Cover(radius - w * 0.15f));
    return Mix(c, Bytes(20, 20, 20), Cover(radius - w * 0.02f));
}

bool WritePictures(const fs::path& folder)
{
    // WriteLaunchFiles refers to these files by name, so a rename must be made in both places.
    const Picture pictures[] = {
        {"photo1.png", 1600, 1200, SunOverHills},   {"photo2.png", 1080, 1920, Bubbles},
        {"photo3.png", 1200, 1200, RainbowStripes}, {"photo4.png", 1920, 1080, NightCity},
        {"photo5.png", 900, 1350, Flower},          {"profile.png", 256, 256, Avatar},
        {"thumb.png", 300, 300, VinylThumb},
    };
    for (const Picture& picture : pictures)
        if (!WritePng(folder / picture.name, picture)) return false;
    return true;
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(ch));
            out += escaped;
            continue;
        }
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::cerr << "MakeDemoAssets: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return static_cast<bool>(out);
}

using Members = std::vector<std::pair<std::string, std::string>>; // key, value already in JSON

// One member a line when indent is given, otherwise all on one line.
std::string Object(const Members& members, const std::string& indent = "")
{
    // Values are inserted as they are, so strings must already have gone through Quote. Without an
    // indent, {"at", "0.5"} gives { "at": 0.5 }.
    const std::string before = indent.empty() ? " " : "\n" + indent;
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i)
        out += (i > 0 ? "," : "") + before + Quote(members[i].first) + ": " + members[i].second;
    return out + (indent.empty() ? " }" : "\n}");
}

bool WriteLaunchFiles(const fs::path& folder)
{
    const auto at = [&folder](const std::string& name) { return (folder / name).string(); };
    // Song path, title and thumbnail share one string, separated by question marks; the photo list
    // below is joined the same way.
    const std::string launch = Object({{"audioPath", Quote(at("demo-song.wav") + "?Demo Beat?" + at("thumb.png"))},
                                       {"downloadedImage", Quote(at("photo1.png"))},
                                       {"themeType", Quote("inApp")},
                                       {"transitionThemeName", Quote("Lovely Rain")},
                                       {"profileName", Quote("Zorvane Demo")},
                                       {"profileImage", Quote(at("profile.png"))},
                                       {"height", "1280"},
                                       {"width", "720"}},
                                      "  ");
    std::string photos;
    for (int i = 1; i <= 5; ++i) photos += (i > 1 ? "?" : "") + at("photo" + std::to_string(i) + ".png");
    const Members message = {
        {"object", Quote("ImageController")}, {"operation", Quote("GetImagesFromAndroid")}, {"text", Quote(photos)}};
    // The photos arrive, the person tries a few effects, then presses save and keeps the
    // watermark: `zorvane render` on these files records the slideshow and ends at the share screen.
    std::string session = "[\n  " + Object({{"at", "0.5"}, {"message", Object(message)}});
    // Only the first entry names std::pair: it fixes the list's element type, and the plain braces
    // after it convert to that. The seconds go in unquoted, as JSON numbers.
    for (const auto& [seconds, option] :
         {std::pair{"1", "StartGoldFx"}, {"2", "StartLiquid"}, {"3", "StartPlasmaRainbow"}})
        session += ",\n  " + Object({{"at", seconds}, {"call", Quote(std::string("EffectsController.") + option)}});
    for (const auto& [seconds, button] :
         {std::pair{"4", "BottomUI/SaveButton"}, {"4.5", "SaveUI/WatermarkDialog/Panel/WithWatermark"}})
        session += ",\n  " + Object({{"at", seconds}, {"tap", Quote(button)}});
    session += "\n]\n";
    // The session file is written only if the launch file succeeded.
    return WriteText(folder / "launch.json", launch + "\n") && WriteText(folder / "session.json", session);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: zorvane_demo_assets OUTPUT_FOLDER\n";
        return 2;
    }
    std::error_code error;
    // The launch and session files store full paths built from this folder, so it is made absolute
    // to keep them valid from another working directory.
    const fs::path folder = fs::absolute(argv[1], error).lexically_normal();
    // An existing folder is not an error, so the error code is tested rather than the return
    // value.
    if (!error) fs::create_directories(folder, error);
    if (error) {
        std::cerr << "MakeDemoAssets: cannot create folder " << fs::path(argv[1]) << ": " << error.message() << "\n";
        return 1;
    }
    // Stops at the first failure and leaves the files already written in place.
    if (!WriteSong(folder / "demo-song.wav") || !WritePictures(folder) || !WriteLaunchFiles(folder)) return 1;
    std::cout << "MakeDemoAssets: wrote the demo song, pictures, launch.json and session.json to " << folder << "\n";
    return 0;
}
