#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zorvane::app {

// One progress line: how much of the video is recorded, the speed as a multiple of real
// time and the time left, e.g. "[#########.....................]  30%  4.2x real time  5s left".
[[nodiscard]] std::string FormatProgress(int64_t framesDone, int64_t framesTotal, double fps, double wallSeconds);

// The recording's progress on a terminal, redrawn in place; silent when `out` is not a
// terminal or the bar is switched off, so logs and pipes get no control characters.
class ProgressBar {
public:
    ProgressBar(bool enabled, std::FILE* out = stderr);
    ~ProgressBar() { End(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws at most ten times a second and always for the last frame.
    void Show(int64_t framesDone, int64_t framesTotal, double fps);
    // Ends the line, so a message written after it starts on a line of its own.
    void End();

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* m_out;
    bool m_enabled;
    bool m_drawn = false;
    Clock::time_point m_start{};
    Clock::time_point m_lastDraw{};
};

} // namespace zorvane::app
