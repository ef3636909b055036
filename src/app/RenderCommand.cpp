#include "app/RenderCommand.hpp"

#include "app/HeadlessRecorder.hpp"
#include "platform/log/Log.hpp"
#include "zorvane/launch/DataController.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace zorvane::app {
namespace {

using SteadyClock = std::chrono::steady_clock;

// One line on a terminal: frames, speed as a multiple of real time, time left.
class ProgressBar {
public:
    explicit ProgressBar(bool enabled) : m_enabled(enabled && ::isatty(::fileno(stderr))) {}
    void Show(int64_t done, int64_t total, double fps)
    {
        if (!m_enabled || total <= 0) return;
        const double elapsed = std::chrono::duration<double>(SteadyClock::now() - m_start).count();
        const double speed = elapsed > 0 ? done / fps / elapsed : 0.0;
        const double left = speed > 0 ? (total - done) / fps / speed : 0.0;
        const int filled = static_cast<int>(30 * done / total);
        std::fprintf(stderr, "\r[%.*s%.*s] %lld/%lld frames  %.1fx real time  %.0fs left ", filled,
                     "##############################", 30 - filled, "..............................",
                     static_cast<long long>(done), static_cast<long long>(total), speed, left);
        std::fflush(stderr);
    }
    void End()
    {
        if (m_enabled) std::fputc('\n', stderr);
    }

private:
    bool m_enabled;
    SteadyClock::time_point m_start = SteadyClock::now();
};

// When the last recording asked for by the session ends, in engine seconds.
double LastRecordingEnd(const std::vector<SessionEntry>& entries)
{
    double end = 0.0;
    for (const SessionEntry& e : entries)
        if (e.kind == SessionEntry::Kind::Record) end = std::max(end, e.at + e.recordSeconds);
    return end;
}

// One recording runs at a time: each holds an encoder and its frame queues. An empty text, or
// which entries overlap.
std::string OverlappingRecordings(const std::vector<SessionEntry>& entries)
{
    const SessionEntry* previous = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const SessionEntry& e = entries[i];
        if (e.kind != SessionEntry::Kind::Record) continue;
        if (previous && e.at < previous->at + previous->recordSeconds)
            return "session entry " + std::to_string(i) + " starts a recording before the one before it ends; " +
                   "one recording runs at a time";
        previous = &e;
    }
    return {};
}

} // namespace

int RunRender(const RenderOptions& options)
{
    // Standard output carries only the finished files' paths; the module's log goes to the
    // log file, or to standard error.
    std::unique_ptr<FILE, int (*)(FILE*)> logFile(nullptr, &std::fclose);
    if (!options.logPath.empty()) {
        // Non-blocking open: a FIFO nobody reads is refused instead of hanging the render.
        const int fd = ::open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        logFile.reset(fd >= 0 ? ::fdopen(fd, "w") : nullptr);
        if (!logFile) {
            std::fprintf(stderr, "zorvane: log file %s cannot be written: %s\n", options.logPath.c_str(),
                         std::strerror(errno));
            if (fd >= 0) ::close(fd);
            return 2;
        }
    }
    FILE* logTo = logFile ? logFile.get() : stderr;
    struct LogRedirect {
        platform::Log::Sink previous;
        ~LogRedirect() { platform::Log::SetSink(std::move(previous)); }
    } redirect{platform::Log::SetSink(
        [logTo](std::string_view line) { std::fprintf(logTo, "%.*s\n", static_cast<int>(line.size()), line.data()); })};
    std::string error;
    auto run = Headless::Start(options.run, error);
    if (!run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    if (const std::string overlap = OverlappingRecordings(run->Session().Entries()); !overlap.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", overlap.c_str());
        return 2;
    }
    engine::Engine& engine = run->Engine();
    const double fps = 1.0 / engine.GetClock().NominalDelta();
    std::vector<std::unique_ptr<HeadlessRecorder>> recorders;
    int failures = 0;
    auto startRecording = [&](double seconds) {
        // Posted, so the recorder starts at the very start of the next frame, before its audio.
        engine.Post([&, seconds] {
            auto recorder = HeadlessRecorder::Start(engine, options.outputFolder,
                                                    static_cast<int64_t>(std::llround(seconds * fps)), error);
            if (recorder) recorders.push_back(std::move(recorder));
            else {
                std::fprintf(stderr, "zorvane: recording: %s\n", error.c_str());
                ++failures;
            }
        });
    };
    run->Session().onRecord = startRecording;
    double end = LastRecordingEnd(run->Session().Entries());
    if (end == 0.0) {
        const double seconds = DataController::Instance ? DataController::Instance->videoSeconds : 25.0;
        startRecording(seconds);
        end = seconds;
    }

    ProgressBar progress(!options.quiet);
    const auto lastFrame = static_cast<int64_t>(std::ceil(end * fps)) + 1;
    for (int64_t f = 0; f <= lastFrame ||
                        std::any_of(recorders.begin(), recorders.end(), [](const auto& r) { return !r->AfterFrame(); });
         ++f) {
        run->RunFrame();
        int64_t done = 0, total = 0;
        for (const auto& r : recorders) {
            r->AfterFrame();
            done += r->FramesDone();
            total += r->FramesTotal();
        }
        progress.Show(done, total, fps);
    }
    progress.End();
    for (const auto& r : recorders) {
        r->Result().Wait();
        if (r->Result().Succeeded()) std::printf("%s\n", r->Result().Path().c_str());
        else {
            std::fprintf(stderr, "zorvane: recording failed: %s\n", r->Result().Error().c_str());
            ++failures;
        }
    }
    return failures ? 3 : 0;
}

} // namespace zorvane::app
