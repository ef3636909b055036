/*
 * Shows a recording's progress as a single terminal line that is rewritten in place. Show gives
 * the frame count to ProgressPace, drops redraws that come too soon, and prints what
 * FormatProgress builds; End finishes the line.
 */
#include "app/ProgressBar.hpp"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace zorvane::app {
namespace {

constexpr int kBarWidth = 30;

} // namespace

std::string FormatProgress(int64_t framesDone, int64_t framesTotal, double fps, std::optional<double> framesPerSecond)
{
    const double fraction =
        framesTotal > 0 ? std::clamp(static_cast<double>(framesDone) / static_cast<double>(framesTotal), 0.0, 1.0)
                        : 0.0;
    // Truncated, so the bar is full only when every frame is done: 77 of 300 fills 7 of 30 cells.
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kBarWidth - filled), '.') + "]";
    char numbers[96];
    // Written as negations so that NaN, like zero, drops the estimate instead of reaching the
    // divisions.
    if (!framesPerSecond || !(*framesPerSecond > 0.0) || !(fps > 0.0)) {
        std::snprintf(numbers, sizeof numbers, " %3d%%", static_cast<int>(fraction * 100));
    } else {
        // With 90 of 300 frames done at 126 a second and 30 fps, this prints 4.2x and 2s, rounded
        // up from 1.67.
        const double left = static_cast<double>(std::max<int64_t>(0, framesTotal - framesDone)) / *framesPerSecond;
        std::snprintf(numbers, sizeof numbers, " %3d%%  %.1fx real time  %.0fs left", static_cast<int>(fraction * 100),
                      *framesPerSecond / fps, std::ceil(left));
    }
    return line + numbers;
}

void ProgressPace::Observe(int64_t framesDone, Clock::time_point now)
{
    if (!m_since) {
        if (framesDone <= 0) return;
        m_since = now;
        m_framesAtStart = framesDone;
        return;
    }
    const double seconds = std::chrono::duration<double>(now - *m_since).count();
    // An average since the first frame seen, refreshed on each call; frames already done at that
    // point are subtracted.
    if (now - *m_since >= kMeasureFor && framesDone > m_framesAtStart)
        m_rate = static_cast<double>(framesDone - m_framesAtStart) / seconds;
}

ProgressBar::ProgressBar(bool enabled, std::FILE* out)
    : m_out(out),
      m_enabled(enabled && out && ::isatty(::fileno(out)))
{}

void ProgressBar::Show(int64_t framesDone, int64_t framesTotal, double fps)
{
    if (!m_enabled || framesTotal <= 0) return;
    const Clock::time_point now = Clock::now();
    // Measured before the redraw limit, so skipped redraws still update the pace.
    m_pace.Observe(framesDone, now);
    // The last frame is drawn at once, and once: the file may take a while to finish after it.
    const bool last = framesDone >= framesTotal && !m_drewLast;
    if (m_drawn && !last && now - m_lastDraw < std::chrono::milliseconds(100)) return;
    m_drewLast = m_drewLast || last;
    m_lastDraw = now;
    m_drawn = true;
    const std::string line = FormatProgress(framesDone, framesTotal, fps, m_pace.FramesPerSecond());
    // Clear to the end of the line: the text can get shorter as the time left shrinks.
    std::fprintf(m_out, "\r%s\033[K", line.c_str());
    std::fflush(m_out);
}

void ProgressBar::End()
{
    // Clearing the flag below makes a repeated End, such as the destructor's, print no second
    // newline.
    if (!m_drawn) return;
    std::fputc('\n', m_out);
    std::fflush(m_out);
    m_drawn = false;
}

} // namespace zorvane::app
