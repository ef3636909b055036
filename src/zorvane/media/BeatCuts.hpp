#pragma once

#include "platform/audio/BeatTracker.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// How the slideshow times its photo changes: the fixed rhythm, or on the song's beats.
struct PhotoCuts {
    bool onBeats = false;
    int beatsPerPhoto = 0; // 0: chosen from the song's tempo
    friend bool operator==(const PhotoCuts&, const PhotoCuts&) = default;
};

inline constexpr int kMostBeatsPerPhoto = 64;

// "fixed", "beats" or "beats:N" (N from 1 to kMostBeatsPerPhoto); no value for anything else.
[[nodiscard]] std::optional<PhotoCuts> ParsePhotoCuts(std::string_view text);
[[nodiscard]] std::string PhotoCutsText(const PhotoCuts& cuts);

struct BeatCutPlan {
    std::vector<double> changeEnds; // song seconds at which each change's fade ends
    int beatsPerPhoto = 0;
};

// Where `changes` photo changes end for a slideshow started at song second `startSeconds`:
// every N beats counted from the first strong beat from the start on, each change at least
// `changeSeconds` (its fades) after the one before. Beats past the song's last are carried on
// at its tempo. No value when the analysis is not confident.
[[nodiscard]] std::optional<BeatCutPlan> PlanBeatCuts(const platform::BeatAnalysis& analysis, double startSeconds,
                                                      int changes, int beatsPerPhoto, double changeSeconds);

// N for a song: the whole number of beats, even, nearest to the fixed rhythm's hold.
[[nodiscard]] int BeatsPerPhotoFor(double tempoBpm);

} // namespace zorvane
