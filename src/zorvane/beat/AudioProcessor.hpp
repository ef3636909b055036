#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvane {

using OnBeatEventHandler = engine::Event<>;
// Carries the detector's own `averages`: the same 12 floats every frame, valid during the call.
using OnSpectrumEventHandler = engine::Event<std::span<const float>>;

// What one per-frame step decided; the bands-csv command prints it.
struct BeatFrame {
    float onset = 0.0f;
    int period = 0; // tempo period, in frames
    bool beat = false;
    int best = 0; // frame index of the highest beat score
};

// The beat detector: octave-band averages of its source's spectrum every frame, an onset
// value from their change, a tempo period from the onsets' autocorrelation and a beat on the
// frames whose cumulative score leads the last `colmax` frames.
class AudioProcessor : public engine::Behaviour {
public:
    static void Reflect();
    // Autocorrelation tempo tracker over the onset values.
    class Autoco {
    public:
        Autoco(int len, float alpha, float framePeriod, float bandwidth);

        void newVal(float val);
        [[nodiscard]] float autoco(int del) const;

        int del_length;
        float decay;
        std::vector<float> delays;  // circular: the last del_length onset values
        std::vector<float> outputs; // smoothed autocorrelation per lag
        int indx = 0;
        std::vector<float> bpms;
        std::vector<float> rweight;
        float wmidbpm = 120.0f;
        float woctavewidth;
    };

    // Scene fields and internal state, in the detector's declaration order. The internal
    // fields are public so that tests and the bands-csv command can read them.
    engine::Ref<engine::AudioSource> audioSource; // replaced at first run by the source on this object
    int64_t lastT = 0;                            // ms; set at first run
    int64_t nowT = 0;
    int64_t diff = 0;
    int64_t entries = 0;
    int64_t sum = 0;
    int bufferSize = 1024; // spectrum bins per frame
    int samplingRate = 44100;
    int nBand = 12;
    float gThresh = 0.1f;
    int blipDelayLen = 16;
    std::vector<int> blipDelay;
    int sinceLast = 0;        // frames
    float framePeriod = 0.0f; // seconds per analysis frame; set at first run
    int colmax = 120;
    std::vector<float> spectrum;
    std::vector<float> averages;
    std::vector<float> acVals;
    std::vector<float> onsets;
    std::vector<float> scorefun;
    std::vector<float> dobeat;
    int now = 0;
    std::vector<float> spec;
    int maxlag = 100;
    float decay = 0.997f;
    std::optional<Autoco> auco;
    float alph = 10.0f;
    OnBeatEventHandler onBeat;
    OnSpectrumEventHandler onSpectrum;

    void Start() override;
    void Update() override;

    // First run without a source (the bands-csv command, tests): the tables are built for
    // this sample rate and bin count.
    void StartWithoutSource(int samplingRateHz, int bins);
    // Steps from the spectrum event to the frame advance, on the current `averages`.
    // Raises the same events as Update; needs a first run.
    BeatFrame ProcessAverages();
    BeatFrame ProcessAverages(std::span<const float, 12> bands); // copies them into `averages` first

    [[nodiscard]] float getBandWidth() const;
    [[nodiscard]] int freqToIndex(int freq) const;
    void computeAverages(std::span<const float> data); // data holds at least bufferSize / 2 + 1 bins
    void tapTempo();
    void changeCameraColor();
    [[nodiscard]] static int64_t getCurrentTimeMillis();

private:
    void AllocateArrays();
    void ReadSampleRate();
    void BuildTracker();
    [[nodiscard]] float OnsetValue();
    [[nodiscard]] int TempoPeriod();
    [[nodiscard]] float BeatScore(float onset, int period) const;
    void NormaliseScores();
    [[nodiscard]] int BestFrame() const;
    void LogMissingCameraOnce(const std::string& message);

    bool m_missingCameraLogged = false;
};

} // namespace zorvane
