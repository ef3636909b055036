#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace zorvane::app {

// One progress line: how much of the video is recorded and, once it has been measured, the speed
// as a multiple of real time and the time left, e.g.
// "[#########.....................]  30%  4.2x real time  5s left". `framesPerSecond` is the
// recording's measured pace in frames a wall second; without one the line has no estimate.
[[nodiscard]] std::string FormatProgress(int64_t framesDone, int64_t framesTotal, double fps,
                                         std::optional<double> framesPerSecond);

// The recording's pace, measured from its first recorded frame (the wait before it and the first
// frame's start-up cost would otherwise skew it) once a second of it has passed.
class ProgressPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMeasureFor{1000};

    void Observe(int64_t framesDone, Clock::time_point now);
    [[nodiscard]] std::optional<double> FramesPerSecond() const { return m_rate; }

private:
    std::optional<Clock::time_point> m_since;
    int64_t m_framesAtStart = 0;
    std::optional<double> m_rate;
};

// The recording's progress on a terminal, redrawn in place; silent when `out` is not a
// terminal or the bar is switched off, so logs and pipes get no control characters.
class ProgressBar {
public:
    ProgressBar(bool enabled, std::FILE* out = stderr);
    ~ProgressBar() { End(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws at most ten times a second, and at once for the last frame.
    void Show(int64_t framesDone, int64_t framesTotal, double fps);
    // Ends the line, so a message written after it starts on a line of its own.
    void End();

private:
    using Clock = ProgressPace::Clock;
    std::FILE* m_out;
    bool m_enabled;
    bool m_drawn = false;
    bool m_drewLast = false;
    ProgressPace m_pace;
    Clock::time_point m_lastDraw{};
};

} // namespace zorvane::app
