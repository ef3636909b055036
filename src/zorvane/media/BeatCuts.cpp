/*
 * Converts the photo timing setting to and from text, and works out at which song seconds the
 * photo changes should end. The planner finds a starting beat, then steps through the beats in
 * whole counts, taking the count from the caller or, when that is 0, from the tempo.
 */
#include "zorvane/media/BeatCuts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zorvane {
namespace {

constexpr double kFixedHoldSeconds = 4.0;
// A beat this loud against the song's typical beat starts the count: a quiet intro's beats do not.
constexpr float kStrongBeat = 0.5f;

} // namespace

std::optional<PhotoCuts> ParsePhotoCuts(std::string_view text)
{
    if (text == "fixed") return PhotoCuts{};
    if (text == "beats") return PhotoCuts{true, 0};
    constexpr std::string_view kPrefix = "beats:";
    if (!text.starts_with(kPrefix)) return std::nullopt;
    const std::string_view digits = text.substr(kPrefix.size());
    int n = 0;
    // The end check refuses trailing characters: "beats:8" gives 8, while "beats:8x", "beats:0"
    // and "beats:65" give no value.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size() || n < 1 || n > kMostBeatsPerPhoto)
        return std::nullopt;
    return PhotoCuts{true, n};
}

std::string PhotoCutsText(const PhotoCuts& cuts)
{
    if (!cuts.onBeats) return "fixed";
    return cuts.beatsPerPhoto > 0 ? "beats:" + std::to_string(cuts.beatsPerPhoto) : "beats";
}

// At 100 BPM four seconds hold 6.67 beats; half of that rounds to 3, giving 6. Very slow songs
// still get 2. The negated test also sends a NaN tempo to the default of 8.
int BeatsPerPhotoFor(double tempoBpm)
{
    if (!(tempoBpm > 0.0)) return 8;
    const double beats = kFixedHoldSeconds * tempoBpm / 60.0;
    return std::max(2, 2 * static_cast<int>(std::lround(beats / 2.0)));
}

std::optional<BeatCutPlan> PlanBeatCuts(const platform::BeatAnalysis& analysis, double startSeconds, int changes,
                                        int beatsPerPhoto, double changeSeconds)
{
    // The positive tempo also keeps the carried-on beats rising, without which the search for a
    // late enough beat might not end.
    if (!analysis.confident || analysis.beats.empty() || !(analysis.tempoBpm > 0.0)) return std::nullopt;
    const std::vector<double>& beats = analysis.beats;
    const double period = 60.0 / analysis.tempoBpm;
    const auto beatAt = [&](size_t index) {
        return index < beats.size() ? beats[index]
                                    : beats.back() + period * static_cast<double>(index - beats.size() + 1);
    };
    // A beat with no recorded strength counts as strong. If no beat qualifies, anchor lands one
    // past the last, and beatAt places it one period after that.
    size_t anchor = 0;
    while (anchor < beats.size() && (beats[anchor] < startSeconds ||
                                     (anchor < analysis.strengths.size() && analysis.strengths[anchor] < kStrongBeat)))
        ++anchor;
    BeatCutPlan plan;
    plan.beatsPerPhoto = beatsPerPhoto > 0 ? beatsPerPhoto : BeatsPerPhotoFor(analysis.tempoBpm);
    double previous = startSeconds;
    size_t index = anchor;
    for (int k = 0; k < changes; ++k) {
        // Stepping first puts the opening change a full count after the anchor. With beats every
        // 0.25 s from 0, a count of 1 and 0.4 s per change, the changes end at 0.5 and 1.0.
        index += static_cast<size_t>(plan.beatsPerPhoto);
        // A change needs its fades' time after the last one; a later beat of the count takes it.
        while (beatAt(index) < previous + changeSeconds) index += static_cast<size_t>(plan.beatsPerPhoto);
        plan.changeEnds.push_back(beatAt(index));
        previous = plan.changeEnds.back();
    }
    return plan;
}

} // namespace zorvane
