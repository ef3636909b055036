#include "platform/audio/BeatTracker.hpp"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace zorvane::platform {
namespace {

// aubio's own defaults for beat tracking: a 1024-sample spectrum every 512 samples.
constexpr uint_t kWindowSamples = 1024;
constexpr uint_t kHopSamples = 512;
// A beat's strength is the steepest rise of loudness from two hops before it to three after.
constexpr int kStrengthHopsBefore = 2;
constexpr int kStrengthHopsAfter = 3;
// A beat with nothing louder around it (-80 dB) is one in silence.
constexpr float kSilentRms = 1e-4f;
// aubio may settle on half the tempo of a fast song: a beat between two of its beats that is
// this strong against the beats' median is a beat it skipped, up to kFastestBpm.
constexpr float kSkippedBeat = 0.5f;
constexpr double kFastestBpm = 200.0;
// aubio places beats on its hops, 10 to 40 ms early on drums; each beat moves to the sharpest
// rise of loudness, in blocks of kFineSamples, within kRefineSeconds of it.
constexpr uint_t kFineSamples = 64;
constexpr double kRefineSeconds = 0.05;

struct TempoFree {
    void operator()(aubio_tempo_t* tempo) const { del_aubio_tempo(tempo); }
};
struct VectorFree {
    void operator()(fvec_t* vector) const { del_fvec(vector); }
};

class AubioBeatTracker final : public BeatTracker {
public:
    bool Begin(int sampleRate, std::string& error) override
    {
        Reset();
        if (sampleRate < 8000 || sampleRate > 384000) {
            error = "beat tracking: a sample rate of " + std::to_string(sampleRate) + " Hz";
            return false;
        }
        m_rate = sampleRate;
        m_tempo.reset(new_aubio_tempo("default", kWindowSamples, kHopSamples, static_cast<uint_t>(sampleRate)));
        m_hop.reset(new_fvec(kHopSamples));
        m_out.reset(new_fvec(1));
        if (!m_tempo || !m_hop || !m_out) {
            error = "beat tracking: aubio refused its tempo object";
            Reset();
            return false;
        }
        return true;
    }

    void Feed(std::span<const float> mono) override
    {
        if (!m_tempo) return;
        while (!mono.empty()) {
            const size_t take = std::min(mono.size(), static_cast<size_t>(kHopSamples - m_filled));
            std::copy_n(mono.begin(), take, m_hop->data + m_filled);
            m_filled += static_cast<uint_t>(take);
            mono = mono.subspan(take);
            if (m_filled == kHopSamples) RunHop();
        }
    }

    BeatAnalysis Finish() override
    {
        BeatAnalysis analysis;
        if (m_tempo) {
            // The last part hop, padded with silence, so the song's end is heard.
            if (m_filled > 0) {
                std::fill(m_hop->data + m_filled, m_hop->data + kHopSamples, 0.0f);
                RunHop();
            }
            analysis.seconds = static_cast<double>(m_hops) * kHopSamples / m_rate;
            for (const double beat : m_beats)
                if (LoudnessAround(beat) > kSilentRms) {
                    analysis.beats.push_back(beat);
                    analysis.strengths.push_back(RiseAround(beat));
                }
            AddSkippedBeats(analysis);
            for (double& beat : analysis.beats) beat = Refined(beat);
            AddLeadingBeats(analysis);
            analysis.trackerConfidence = m_confidenceCount ? m_confidenceSum / m_confidenceCount : 0.0;
        }
        Reset();
        JudgeBeats(analysis);
        return analysis;
    }

private:
    void RunHop()
    {
        double energy = 0.0;
        for (uint_t i = 0; i < kHopSamples; ++i) energy += static_cast<double>(m_hop->data[i]) * m_hop->data[i];
        m_energy.push_back(static_cast<float>(energy / kHopSamples));
        for (uint_t block = 0; block < kHopSamples; block += kFineSamples) {
            double sum = 0.0;
            for (uint_t i = block; i < block + kFineSamples; ++i)
                sum += static_cast<double>(m_hop->data[i]) * m_hop->data[i];
            m_fine.push_back(static_cast<float>(std::sqrt(sum / kFineSamples)));
        }
        const uint_t before = aubio_tempo_get_last(m_tempo.get());
        aubio_tempo_do(m_tempo.get(), m_hop.get(), m_out.get());
        ++m_hops;
        m_filled = 0;
        // The output is the beat's place within the hop, 0 both for a beat on the hop's first
        // sample and for one that aubio drops because this hop is silent: a beat just before a
        // hit that follows silence. The last beat's position moves for all of them; the beats
        // with no sound around them go at the end.
        if (m_out->data[0] == 0.0f && aubio_tempo_get_last(m_tempo.get()) == before) return;
        const double at = aubio_tempo_get_last_s(m_tempo.get());
        if (at < 0.0 || (!m_beats.empty() && at <= m_beats.back())) return;
        m_beats.push_back(at);
        // aubio's confidence in the tempo it tracks, kept at each beat.
        m_confidenceSum += std::clamp(static_cast<double>(aubio_tempo_get_confidence(m_tempo.get())), 0.0, 1.0);
        ++m_confidenceCount;
    }

    [[nodiscard]] float Rms(long hop) const
    {
        return hop >= 0 && hop < static_cast<long>(m_energy.size()) ? std::sqrt(m_energy[hop]) : 0.0f;
    }
    [[nodiscard]] long HopOf(double seconds) const
    {
        return static_cast<long>(std::floor(seconds * m_rate / kHopSamples));
    }
    [[nodiscard]] float LoudnessAround(double beat) const
    {
        float loudest = 0.0f;
        for (long h = HopOf(beat) - kStrengthHopsBefore; h <= HopOf(beat) + kStrengthHopsAfter; ++h)
            loudest = std::max(loudest, Rms(h));
        return loudest;
    }
    [[nodiscard]] float RiseAround(double beat) const
    {
        float steepest = 0.0f;
        for (long h = HopOf(beat) - kStrengthHopsBefore; h <= HopOf(beat) + kStrengthHopsAfter; ++h)
            steepest = std::max(steepest, Rms(h) - Rms(h - 1));
        return steepest;
    }

    [[nodiscard]] double Refined(double beat) const
    {
        const double blockSeconds = static_cast<double>(kFineSamples) / m_rate;
        const auto first = static_cast<long>(std::floor((beat - kRefineSeconds) / blockSeconds));
        const auto last = static_cast<long>(std::ceil((beat + kRefineSeconds) / blockSeconds));
        long sharpest = -1;
        float rise = 0.0f;
        for (long b = std::max(1L, first); b <= last && b < static_cast<long>(m_fine.size()); ++b)
            if (const float r = m_fine[b] - m_fine[b - 1]; r > rise) {
                rise = r;
                sharpest = b;
            }
        return sharpest < 0 ? beat : static_cast<double>(sharpest) * blockSeconds;
    }

    // aubio needs a second or two of a song before its first beat: the beats before it, a
    // median interval apart, as long as each has a hit as strong as the typical beat's half.
    void AddLeadingBeats(BeatAnalysis& analysis) const
    {
        if (analysis.beats.size() < 3) return;
        std::vector<double> intervals;
        for (size_t i = 1; i < analysis.beats.size(); ++i)
            intervals.push_back(analysis.beats[i] - analysis.beats[i - 1]);
        std::nth_element(intervals.begin(), intervals.begin() + static_cast<ptrdiff_t>(intervals.size() / 2),
                         intervals.end());
        const double period = intervals[intervals.size() / 2];
        const float typical = Typical(analysis.strengths);
        std::vector<double> leading;
        std::vector<float> strengths;
        for (double at = analysis.beats.front() - period; at > -kRefineSeconds; at -= period) {
            const double beat = std::max(0.0, Refined(at));
            const float strength = RiseAround(beat);
            if (strength < kSkippedBeat * typical || LoudnessAround(beat) <= kSilentRms) break;
            leading.insert(leading.begin(), beat);
            strengths.insert(strengths.begin(), strength);
            at = beat;
        }
        analysis.beats.insert(analysis.beats.begin(), leading.begin(), leading.end());
        analysis.strengths.insert(analysis.strengths.begin(), strengths.begin(), strengths.end());
    }

    [[nodiscard]] static float Typical(std::vector<float> strengths)
    {
        if (strengths.empty()) return 0.0f;
        std::nth_element(strengths.begin(), strengths.begin() + static_cast<ptrdiff_t>(strengths.size() / 2),
                         strengths.end());
        return strengths[strengths.size() / 2];
    }

    void AddSkippedBeats(BeatAnalysis& analysis) const
    {
        if (analysis.strengths.size() < 2) return;
        const float typical = Typical(analysis.strengths);
        BeatAnalysis filled;
        for (size_t i = 0; i < analysis.beats.size(); ++i) {
            if (i > 0) {
                const double previous = analysis.beats[i - 1], middle = (previous + analysis.beats[i]) / 2.0;
                const float strength = RiseAround(middle);
                if (analysis.beats[i] - previous >= 2.0 * 60.0 / kFastestBpm && strength >= kSkippedBeat * typical) {
                    filled.beats.push_back(middle);
                    filled.strengths.push_back(strength);
                }
            }
            filled.beats.push_back(analysis.beats[i]);
            filled.strengths.push_back(analysis.strengths[i]);
        }
        analysis.beats = std::move(filled.beats);
        analysis.strengths = std::move(filled.strengths);
    }

    void Reset()
    {
        m_tempo.reset();
        m_hop.reset();
        m_out.reset();
        m_filled = 0;
        m_hops = 0;
        m_beats.clear();
        m_energy.clear();
        m_fine.clear();
        m_confidenceSum = 0.0;
        m_confidenceCount = 0;
    }

    std::unique_ptr<aubio_tempo_t, TempoFree> m_tempo;
    std::unique_ptr<fvec_t, VectorFree> m_hop;
    std::unique_ptr<fvec_t, VectorFree> m_out;
    int m_rate = 0;
    uint_t m_filled = 0;
    int64_t m_hops = 0;
    std::vector<double> m_beats;
    std::vector<float> m_energy; // mean square of each hop
    std::vector<float> m_fine;   // RMS of each block of kFineSamples
    double m_confidenceSum = 0.0;
    int m_confidenceCount = 0;
};

} // namespace

std::unique_ptr<BeatTracker> MakeBeatTracker()
{
    return std::make_unique<AubioBeatTracker>();
}

} // namespace zorvane::platform
