#pragma once

#include "app/Command.hpp"
#include "platform/audio/BeatTracker.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zorvane::app {

struct BeatsOptions {
    std::string songPath;     // a song: print the time of every detected beat
    std::string bandsCsvPath; // or 12 band averages per frame: print each frame's decision
    std::optional<float> gThresh;
    int fps = 30;
    std::string plotPath; // a picture of the band levels with the beats marked
    bool tracker = false; // print the whole-song tracker's beats instead of the detector's
};

// "120 beats, tempo 128.0 BPM, confidence 0.97": the whole-song tracker's findings, with its
// doubt when the beats are not cut to.
[[nodiscard]] std::string TrackerSummary(const platform::BeatAnalysis& analysis);

// "24 beats, tempo 120.0 BPM (median interval 0.500 s)": the count, and the tempo from the
// median time between neighbouring beats.
[[nodiscard]] std::string BeatSummary(const std::vector<double>& beats);

// `zorvane beats`: what the beat detector hears. Returns the process exit code.
int RunBeats(const BeatsOptions& options);

class BeatsCommand final : public CommandWith<BeatsOptions, RunBeats> {
public:
    explicit BeatsCommand(CLI::App& app);
};

} // namespace zorvane::app
