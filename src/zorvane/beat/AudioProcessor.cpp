/*
 * Finds beats in music by following how its loudness changes across twelve frequency bands. Each
 * frame, Update averages the spectrum into bands, and ProcessAverages turns them into an onset
 * value, estimates the tempo by autocorrelation and scores the frame as a possible beat. The
 * histories are rings of colmax entries that share the index `now`. Start or StartWithoutSource
 * must run first, since they size the buffers and build the tracker; after the latter, bands can
 * be passed in directly.
 */
#include "zorvane/beat/AudioProcessor.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

namespace zorvane {
namespace {

constexpr int kBandCount = 12;
constexpr int kDefaultBufferSize = 1024;
// Starting score for the search in BeatScore, kept when there is no tempo period to search.
constexpr float kLowestScore = -999999.0f;

} // namespace

// Missing pieces at first run are logged once and not retried: without a source the
// detector stays silent (Update treats it as "not playing"); without a clip the tables are
// built for the current `samplingRate` (44100 Hz unless changed), since the bands depend
// only on frequency ratios and the tempo weights hardly on the rate.
void AudioProcessor::Start()
{
    // The order matters: this corrects bufferSize and the next steps settle samplingRate, and
    // BuildTracker divides one by the other.
    AllocateArrays();
    audioSource.Reset(GetComponent<engine::AudioSource>());
    ReadSampleRate();
    BuildTracker();
}

// For callers that supply the bands themselves through ProcessAverages; audioSource is left as it
// was.
void AudioProcessor::StartWithoutSource(int samplingRateHz, int bins)
{
    bufferSize = bins;
    AllocateArrays();
    if (samplingRateHz > 0) {
        samplingRate = samplingRateHz;
    } else {
        engine::Debug::Log("AudioProcessor: sample rate " + std::to_string(samplingRateHz) +
                           " is not positive: keeping " + std::to_string(samplingRate) + " Hz");
    }
    BuildTracker();
}

void AudioProcessor::AllocateArrays()
{
    if (bufferSize < 1) {
        engine::Debug::Log("AudioProcessor: bufferSize " + std::to_string(bufferSize) + " is not positive: using " +
                           std::to_string(kDefaultBufferSize));
        bufferSize = kDefaultBufferSize;
    }
    blipDelay.assign(static_cast<size_t>(blipDelayLen), 0);
    onsets.assign(static_cast<size_t>(colmax), 0.0f);
    scorefun.assign(static_cast<size_t>(colmax), 0.0f);
    dobeat.assign(static_cast<size_t>(colmax), 0.0f);
    spectrum.assign(static_cast<size_t>(bufferSize), 0.0f);
    averages.assign(kBandCount, 0.0f);
    acVals.assign(static_cast<size_t>(maxlag), 0.0f);
    alph = gThresh * 100.0f;
}

void AudioProcessor::ReadSampleRate()
{
    if (!audioSource) {
        engine::Debug::Log("AudioProcessor: no audio source on '" + Owner().name + "': no spectrum or beat events");
        return;
    }
    const engine::AudioClipPtr& clip = audioSource->clip;
    if (!clip || clip->Frequency() <= 0) {
        engine::Debug::Log("AudioProcessor: no clip on the audio source of '" + Owner().name +
                           "' at first run: keeping " + std::to_string(samplingRate) + " Hz");
        return;
    }
    samplingRate = clip->Frequency();
}

void AudioProcessor::BuildTracker()
{
    // Seconds covered by one frame: 1024 samples at 44100 Hz last about 0.0232.
    framePeriod = static_cast<float>(bufferSize) / static_cast<float>(samplingRate);
    // Starting far above real levels makes the first onset strongly negative: a band at level 4
    // contributes 4 - 100 = -96.
    spec.assign(static_cast<size_t>(nBand), 100.0f);
    auco.emplace(maxlag, decay, framePeriod, getBandWidth());
    lastT = getCurrentTimeMillis();
}

void AudioProcessor::Update()
{
    engine::AudioSource* source = audioSource.Get();
    // Nothing advances while playback is stopped, so the histories resume where they left off.
    if (!source || !source->IsPlaying()) return;
    source->GetSpectrumData(spectrum, 0, engine::FftWindow::BlackmanHarris);
    computeAverages(spectrum);
    ProcessAverages();
}

BeatFrame AudioProcessor::ProcessAverages(std::span<const float, 12> bands)
{
    std::copy(bands.begin(), bands.end(), averages.begin());
    return ProcessAverages();
}

BeatFrame AudioProcessor::ProcessAverages()
{
    assert(auco && averages.size() == kBandCount);
    // Listeners get a view of `averages`, which the next frame overwrites; one that needs the
    // values later must copy them.
    onSpectrum.Invoke(std::span<const float>(averages));

    const float onset = OnsetValue();
    onsets[now] = onset;
    auco->newVal(onset);
    const int period = TempoPeriod();
    alph = 100.0f * gThresh; // every frame, so a change of gThresh applies at once
    scorefun[now] = BeatScore(onset, period);
    NormaliseScores();
    const int best = BestFrame();

    dobeat[now] = 0.0f;
    ++sinceLast;
    // A beat needs the current frame to have the best score of the whole ring, and more than a
    // quarter period since the last one. With a period of 43 frames, sinceLast must reach 11.
    const bool beat = best == now && sinceLast > period / 4;
    if (beat) {
        // Beat listeners run before the beat is recorded.
        onBeat.Invoke();
        blipDelay[0] = 1;
        dobeat[now] = 1.0f;
        sinceLast = 0;
    }
    const BeatFrame frame{onset, period, beat, best};
    // Advances only after the result is built, so `best` and the entries written above refer to
    // the same frame.
    if (++now == colmax) now = 0;
    return frame;
}

// Falling bands count negatively: the differences are summed unclipped.
float AudioProcessor::OnsetValue()
{
    float onset = 0.0f;
    for (int b = 0; b < nBand; ++b) {
        // A magnitude of 0.01 is -40 dB, which becomes 120 and then level 3.
        const float decibels = 20.0f * static_cast<float>(std::log10(static_cast<double>(averages[b]))) + 160.0f;
        const float level = std::max(-100.0f, decibels) * 0.025f; // magnitude 0: log10 is -inf, level -2.5
        onset += level - spec[b];
        spec[b] = level;
    }
    return onset;
}

// A negative autocorrelation has a NaN root, which never compares greater; ties keep the smaller lag.
int AudioProcessor::TempoPeriod()
{
    float best = 0.0f;
    int period = 0;
    for (int lag = 0; lag < maxlag; ++lag) {
        const float v = std::sqrt(auco->autoco(lag));
        if (v > best) {
            best = v;
            period = lag;
        }
        // Stored in reverse, with lag 0 in the last entry.
        acVals[maxlag - 1 - lag] = v;
    }
    return period;
}

// Period 0 leaves the loop empty; for period 1 the lag-0 candidate is -infinity.
float AudioProcessor::BeatScore(float onset, int period) const
{
    float score = kLowestScore;
    // Looks back from half a period to just under two, but never past the ring: a period of 43
    // searches frames 21 to 85 when colmax allows.
    const int end = std::min(colmax, 2 * period);
    for (int i = period / 2; i < end; ++i) {
        const float ratio = static_cast<float>(i) / static_cast<float>(period);
        const double logRatio = std::log(static_cast<double>(ratio));
        // Zero at exactly one period and growing equally for half or double: ln(2) squared is
        // about 0.48, which alph then scales.
        const float penalty = static_cast<float>(logRatio * logRatio);
        // Adding colmax before the remainder keeps the index from going negative when the search
        // wraps past the ring's start.
        const float candidate = onset + scorefun[(now - i + colmax) % colmax] - alph * penalty;
        if (candidate > score) score = candidate;
    }
    return score;
}

void AudioProcessor::NormaliseScores()
{
    float lowest = scorefun[0];
    for (const float score : scorefun)
        if (score < lowest) lowest = score;
    // Brings the lowest score to 0, so the running sums do not keep growing while their
    // differences stay the same.
    for (float& score : scorefun) score -= lowest;
}

// The lowest index wins a tie.
int AudioProcessor::BestFrame() const
{
    int best = 0;
    for (int k = 1; k < colmax; ++k)
        if (scorefun[k] > scorefun[best]) best = k;
    return best;
}

float AudioProcessor::getBandWidth() const
{
    // Width of one bin in Hz: 44100 Hz over 1024 samples gives about 43.07.
    return (2.0f / static_cast<float>(bufferSize)) * (static_cast<float>(samplingRate) * 0.5f);
}

int AudioProcessor::freqToIndex(int freq) const
{
    const float bw = getBandWidth();
    // Frequencies within half a bin of either end go to the first bin or to bufferSize / 2.
    if (bw / 2.0f > static_cast<float>(freq)) return 0;
    if (static_cast<float>(freq) > static_cast<float>(samplingRate / 2) - bw / 2.0f) return bufferSize / 2;
    // For example, 11025 Hz at 44100 Hz with 1024 samples gives 1024 * 0.25 = bin 256.
    const float index = static_cast<float>(bufferSize) * (static_cast<float>(freq) / static_cast<float>(samplingRate));
    // In the default rounding mode nearbyint sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<double>(index)));
}

// Octave bands ending at the Nyquist frequency; neighbours share their boundary bin.
void AudioProcessor::computeAverages(std::span<const float> data)
{
    const int nyquist = samplingRate / 2;
    for (int i = 0; i < kBandCount; ++i) {
        const int lowFreq =
            i == 0 ? 0 : static_cast<int>(static_cast<float>(nyquist) / static_cast<float>(1 << (12 - i)));
        // At 44100 Hz the last band runs from 11025 to 22050 Hz, bins 256 to 512 of 1024; each
        // band below ends an octave lower.
        const int highFreq = static_cast<int>(static_cast<float>(nyquist) / static_cast<float>(1 << (11 - i)));
        const int lo = freqToIndex(lowFreq);
        const int hi = freqToIndex(highFreq);
        assert(hi < static_cast<int>(data.size()));
        float total = 0.0f;
        for (int k = lo; k <= hi; ++k) total += data[k];
        averages[i] = total / static_cast<float>(hi - lo + 1);
    }
}

// The first tap measures from the first run.
void AudioProcessor::tapTempo()
{
    nowT = getCurrentTimeMillis();
    diff = nowT - lastT;
    lastT = nowT;
    sum += diff;
    entries += 1;
    engine::Debug::Log("average = " + std::to_string(static_cast<int32_t>(sum / entries)));
}

void AudioProcessor::changeCameraColor()
{
    // Drawn before the camera checks, so a call that finds no camera still uses up three random
    // values.
    const float red = engine::Random::Value();
    const float green = engine::Random::Value();
    const float blue = engine::Random::Value();
    engine::Camera* own = GetComponent<engine::Camera>();
    if (!own) {
        LogMissingCameraOnce("AudioProcessor: no camera on '" + Owner().name + "'");
        return;
    }
    own->clearFlags = engine::CameraClear::SolidColor;
    engine::Camera* main = nullptr;
    engine::Engine::Current().ForEachObject([&main](engine::GameObject& object) {
        // The first active object with an enabled main camera wins; the rest of the walk returns
        // at once.
        if (main || !object.ActiveInHierarchy()) return;
        engine::Camera* camera = object.GetComponent<engine::Camera>();
        if (camera && camera->Enabled() && camera->isMain) main = camera;
    });
    if (!main) {
        LogMissingCameraOnce("AudioProcessor: no main camera in the scene");
        return;
    }
    main->backgroundColor = engine::Color{red, green, blue, 1.0f};
}

// Bound to the beat event a missing camera would be reported on every beat.
void AudioProcessor::LogMissingCameraOnce(const std::string& message)
{
    if (!m_missingCameraLogged) engine::Debug::Log(message);
    m_missingCameraLogged = true;
}

int64_t AudioProcessor::getCurrentTimeMillis()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>; // 100 ns
    constexpr int64_t kTicksPerSecond = 10'000'000;
    constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 counted from 0001-01-01
    const auto wallNow = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wallNow);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t utcTicks = std::chrono::duration_cast<Ticks>(wallNow.time_since_epoch()).count();
    // Local time: an hour east of UTC adds 3600 * 10,000,000 ticks. The final division turns 100
    // ns ticks into milliseconds.
    const int64_t ticks = utcTicks + static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond + kUnixEpochTicks;
    return ticks / 10'000;
}

AudioProcessor::Autoco::Autoco(int len, float alpha, float framePeriod, float bandwidth)
    : del_length(len),
      decay(alpha),
      delays(static_cast<size_t>(len)),
      outputs(static_cast<size_t>(len)),
      bpms(static_cast<size_t>(len)),
      rweight(static_cast<size_t>(len)),
      woctavewidth(bandwidth)
{
    const double ln2 = std::log(2.0);
    for (int i = 0; i < len; ++i) {
        bpms[i] = 60.0f / (static_cast<float>(i) * framePeriod); // +infinity at lag 0, whose weight is 0
        const double octaves = std::log(static_cast<double>(bpms[i]) / static_cast<double>(wmidbpm)) / ln2;
        const double spread = octaves / static_cast<double>(woctavewidth);
        // A bell curve over octaves, 1 at wmidbpm and about 0.61 at one woctavewidth to either
        // side.
        rweight[i] = static_cast<float>(std::exp(-0.5 * (spread * spread)));
    }
}

// Each output is an exponential moving average of the newest value times the one i frames older.
void AudioProcessor::Autoco::newVal(float val)
{
    // Stored before the loop, because lag 0 multiplies the newest value by itself.
    delays[indx] = val;
    for (int i = 0; i < del_length; ++i)
        outputs[i] += (1.0f - decay) * (delays[indx] * delays[(indx - i + del_length) % del_length] - outputs[i]);
    if (++indx == del_length) indx = 0;
}

float AudioProcessor::Autoco::autoco(int del) const
{
    // `del` must lie in [0, del_length); TempoPeriod keeps to this because the tracker is built
    // with maxlag entries.
    return rweight[del] * outputs[del];
}

void AudioProcessor::Reflect()
{
    engine::Registry::Define<AudioProcessor>("AudioProcessor")
        .Field("bufferSize", &AudioProcessor::bufferSize)
        .Field("gThresh", &AudioProcessor::gThresh)
        .Field("onBeat", &AudioProcessor::onBeat)
        .Field("onSpectrum", &AudioProcessor::onSpectrum)
        .Op("tapTempo", &AudioProcessor::tapTempo)
        .Op("changeCameraColor", &AudioProcessor::changeCameraColor);
}

} // namespace zorvane
