#pragma once

#include "platform/audio/PcmAudio.hpp"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvane::platform {

// A whole song's beats, as a beat tracker found them.
struct BeatAnalysis {
    std::vector<double> beats;    // seconds from the song's start, rising
    std::vector<float> strengths; // each beat's loudness around it, relative to the beats' median
    double tempoBpm = 0.0;        // from the regular run of beats; 0 without one
    double confidence = 0.0;      // 0..1: the tracker's own, times the regularity of the intervals
    double regularity = 0.0;      // share of intervals within 10 % of the median one
    double trackerConfidence = 0.0;
    bool confident = false; // the beats can be cut to
    std::string doubt;      // why they cannot, when not confident
    double seconds = 0.0;   // of sound analysed
};

// Whole-song beat tracking, fed mono samples hop by hop. A backend per platform: aubio on the
// desktop (MakeBeatTracker), another where aubio is not built.
class BeatTracker {
public:
    virtual ~BeatTracker() = default;
    // Starts a song; false with the reason when the tracker cannot run at this rate.
    [[nodiscard]] virtual bool Begin(int sampleRate, std::string& error) = 0;
    // Any number of samples at a time; the tracker keeps its own hops.
    virtual void Feed(std::span<const float> mono) = 0;
    // The song's beats, judged (JudgeBeats); the tracker can Begin again after.
    [[nodiscard]] virtual BeatAnalysis Finish() = 0;
};

[[nodiscard]] std::unique_ptr<BeatTracker> MakeBeatTracker();

// Fills tempo, regularity, confidence and the verdict from the beats, their strengths and the
// tracker's own confidence (0..1). Speech, noise and silence give few or irregular beats.
void JudgeBeats(BeatAnalysis& analysis);

// Decodes a song file (as DecodeAudioFile does, a few seconds at a time) and tracks it whole.
[[nodiscard]] std::optional<BeatAnalysis> TrackSongFile(const std::string& path, BeatTracker& tracker,
                                                        std::string& error);
[[nodiscard]] BeatAnalysis TrackPcm(const PcmAudio& audio, BeatTracker& tracker);

} // namespace zorvane::platform
