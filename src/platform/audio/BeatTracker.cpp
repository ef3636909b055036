/*
 * Feeds a song to a beat tracker as mono sound and judges whether the beats it finds are steady
 * enough. Sound in memory goes through whole, while a song file is decoded and fed step by step;
 * both follow the tracker's order of Begin, Feed, then Finish. The judging works on the finished
 * list of beats alone, so it does not depend on which tracker made it, and a tracker calls it at
 * the end of its Finish.
 */
#include "platform/audio/BeatTracker.hpp"

#include "platform/audio/DecodePass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvane::platform {
namespace {

constexpr size_t kFewestBeats = 8;
// An interval this close to the median one counts as regular.
constexpr double kRegularTolerance = 0.10;
constexpr size_t kNeighbours = 4; // intervals on each side
// Below these the beats are not cut to. On generated drum loops the tracker's confidence is
// 0.7 to 0.9 (0.5 across a tempo change) and nearly every interval is regular; on babble and
// white noise its confidence stays under 0.1, and babble's intervals are irregular (noise's
// are not: aubio ticks on evenly through it).
constexpr double kLeastRegularity = 0.75;
constexpr double kLeastConfidence = 0.3;
constexpr int64_t kDecodeStepFrames = 1 << 16;

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Averages the channels of each frame, so the mix stays in the range of its inputs. The caller
// owns `mono`, so its memory is reused from step to step.
void FeedMono(BeatTracker& tracker, const float* interleaved, size_t frames, int channels, std::vector<float>& mono)
{
    mono.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
        mono[f] = sum / static_cast<float>(channels);
    }
    tracker.Feed(mono);
}

} // namespace

void JudgeBeats(BeatAnalysis& analysis)
{
    const std::vector<double>& beats = analysis.beats;
    // Returns with confident still false, and with tempo and strengths untouched.
    if (beats.size() < kFewestBeats) {
        analysis.doubt = std::to_string(beats.size()) + " beats";
        return;
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i] - beats[i - 1]);
    const double median = Median(intervals);
    double regularSum = 0.0;
    size_t regular = 0, locallyRegular = 0;
    for (size_t i = 0; i < intervals.size(); ++i) {
        // With a median of 0.50 s, intervals from 0.45 to 0.55 s count; the 1.0 s gap left by a
        // missed beat stays out of the tempo.
        if (std::abs(intervals[i] - median) <= kRegularTolerance * median) {
            regularSum += intervals[i];
            ++regular;
        }
        // Against its neighbours' median, so that a song whose tempo changes stays regular.
        const size_t from = i >= kNeighbours ? i - kNeighbours : 0;
        // At most nine intervals, this one included; fewer at either end of the song.
        const size_t to = std::min(intervals.size(), i + kNeighbours + 1);
        const double local =
            Median({intervals.begin() + static_cast<ptrdiff_t>(from), intervals.begin() + static_cast<ptrdiff_t>(to)});
        if (std::abs(intervals[i] - local) <= kRegularTolerance * local) ++locallyRegular;
    }
    analysis.regularity = static_cast<double>(locallyRegular) / static_cast<double>(intervals.size());
    // A mean of whole intervals: each beat's rounding to the tracker's hop mostly cancels out.
    analysis.tempoBpm = regular ? 60.0 * static_cast<double>(regular) / regularSum : 0.0;
    // The product is what must reach kLeastConfidence: a tracker at 0.35 with regularity 0.8 gives
    // 0.28 and is doubted.
    analysis.confidence = std::clamp(analysis.trackerConfidence, 0.0, 1.0) * analysis.regularity;

    std::vector<double> strengths(analysis.strengths.begin(), analysis.strengths.end());
    // A median of zero leaves the strengths as they are, as there is nothing to divide by.
    if (const double typical = Median(strengths); typical > 0.0)
        for (float& strength : analysis.strengths) strength = static_cast<float>(strength / typical);

    char figures[96];
    std::snprintf(figures, sizeof figures, "regularity %.2f, tracker confidence %.2f", analysis.regularity,
                  analysis.trackerConfidence);
    if (analysis.regularity < kLeastRegularity || analysis.confidence < kLeastConfidence) analysis.doubt = figures;
    else analysis.confident = true;
}

BeatAnalysis TrackPcm(const PcmAudio& audio, BeatTracker& tracker)
{
    std::string error;
    // Begin is not called without channels, so the error stays empty and "no sound" is the doubt.
    if (audio.channels < 1 || !tracker.Begin(audio.sampleRate, error)) {
        BeatAnalysis none;
        none.doubt = error.empty() ? "no sound" : error;
        return none;
    }
    std::vector<float> mono;
    const auto frames = static_cast<size_t>(audio.FrameCount());
    if (!audio.samples16.empty()) {
        std::vector<float> floats(audio.samples16.size());
        std::transform(audio.samples16.begin(), audio.samples16.end(), floats.begin(),
                       [](int16_t v) { return static_cast<float>(v) / 32768.0f; });
        FeedMono(tracker, floats.data(), frames, audio.channels, mono);
    } else {
        FeedMono(tracker, audio.samples.data(), frames, audio.channels, mono);
    }
    return tracker.Finish();
}

std::optional<BeatAnalysis> TrackSongFile(const std::string& path, BeatTracker& tracker, std::string& error)
{
    const std::shared_ptr<const SongFile> file = SongFile::Open(path, error);
    if (!file) {
        error = "Audio decode: " + error;
        return std::nullopt;
    }
    // The pass reads through this reader, so it is declared first and destroyed last.
    SongFile::Reader reader = file->NewReader();
    // Default options leave keepSixteenBit off, so the samples arrive as floats and the loop below
    // looks only at `samples`.
    DecodePass pass({}, 0);
    if (!pass.Open(SongFile::SourceOf(reader), file->Ends(), "'" + path + "'", error)) {
        error = "Audio decode: " + error;
        return std::nullopt;
    }
    std::vector<float> mono;
    bool begun = false;
    while (!pass.Ended()) {
        if (!pass.Step(kDecodeStepFrames, error)) {
            error = "Audio decode: " + error;
            return std::nullopt;
        }
        PcmAudio& pending = pass.Pending();
        // A step can end without new samples; the loop condition then decides whether to go on.
        if (pending.channels < 1 || pending.samples.empty()) continue;
        // The rate is known only once samples have arrived, so the tracker begins here, once.
        if (!begun && !tracker.Begin(pending.sampleRate, error)) return std::nullopt;
        begun = true;
        FeedMono(tracker, pending.samples.data(), pending.samples.size() / pending.channels, pending.channels, mono);
        // Without this the next step would feed the same samples again.
        pending.samples.clear();
    }
    // Checked before Finish, so a file rejected at its end gives an error even if beats were
    // already found.
    if (std::string why = pass.EndError(); !why.empty()) {
        error = "Audio decode: " + why;
        return std::nullopt;
    }
    if (!begun) {
        BeatAnalysis none;
        none.doubt = "no sound";
        return none;
    }
    return tracker.Finish();
}

} // namespace zorvane::platform
