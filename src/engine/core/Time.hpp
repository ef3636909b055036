#pragma once

#include <chrono>
#include <cstdint>

namespace zorvane::engine {

// The frame clock. The fixed clock makes frame n start at exactly n / fps seconds, so
// offline runs are repeatable; the real-time clock follows the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since start for the given frame index.
    [[nodiscard]] virtual double TimeOfFrame(int64_t frameIndex) = 0;
    [[nodiscard]] virtual bool IsFixed() const = 0;
    [[nodiscard]] virtual float NominalDelta() const = 0;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(int fps) : m_fps(fps > 0 ? fps : 30) {}
    double TimeOfFrame(int64_t frameIndex) override { return static_cast<double>(frameIndex) / m_fps; }
    [[nodiscard]] bool IsFixed() const override { return true; }
    [[nodiscard]] float NominalDelta() const override { return 1.0f / static_cast<float>(m_fps); }
    [[nodiscard]] int Fps() const { return m_fps; }

private:
    int m_fps;
};

class RealtimeClock final : public Clock {
public:
    explicit RealtimeClock(int nominalFps = 60) : m_nominalFps(nominalFps) {}
    double TimeOfFrame(int64_t frameIndex) override;
    [[nodiscard]] bool IsFixed() const override { return false; }
    [[nodiscard]] float NominalDelta() const override { return 1.0f / static_cast<float>(m_nominalFps); }

private:
    int m_nominalFps;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_start;
};

// The current frame's time, read by behaviours.
class Time {
public:
    [[nodiscard]] static float DeltaTime();      // duration of the current frame
    [[nodiscard]] static float TimeSinceStart(); // start of the current frame
    [[nodiscard]] static double TimeSinceStartPrecise();
    [[nodiscard]] static int64_t FrameCount();
};

} // namespace zorvane::engine
