#include "platform/log/Log.hpp"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorvane::platform {
namespace {

// A line written this often is shown; after that it is counted and summed up now and then, so a
// fault that repeats every frame cannot grow the log without bound.
constexpr std::uint64_t kShownRepeats = 1000;
constexpr std::uint64_t kSummaryEvery = 10000;
constexpr size_t kTrackedLines = 1024;

struct Repeats {
    std::uint64_t seen = 0;
    std::uint64_t hidden = 0;
};

std::string Summary(const std::string& line, std::uint64_t hidden)
{
    return "... repeated " + std::to_string(hidden) + " more times: " + line;
}

struct SinkSlot {
    SinkSlot() = default;
    SinkSlot(const SinkSlot&) = delete;
    SinkSlot& operator=(const SinkSlot&) = delete;
    ~SinkSlot()
    {
        // What is still counted at exit is said.
        for (const std::string& line : TakeSummaries())
            if (sink && *sink) (*sink)(line);
    }

    // The summaries of what is hidden, the counts forgotten; the mutex is held.
    std::vector<std::string> TakeSummaries()
    {
        std::vector<std::string> summaries;
        for (const auto& [line, repeats] : lines)
            if (repeats.hidden > 0) summaries.push_back(Summary(line, repeats.hidden));
        lines.clear();
        return summaries;
    }

    std::mutex mutex;
    std::shared_ptr<const Log::Sink> sink = std::make_shared<const Log::Sink>([](std::string_view message) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    });
    std::unordered_map<std::string, Repeats> lines;
};

SinkSlot& Slot()
{
    static SinkSlot slot;
    return slot;
}

void WriteAll(const std::shared_ptr<const Log::Sink>& sink, const std::vector<std::string>& lines)
{
    if (sink && *sink)
        for (const std::string& line : lines) (*sink)(line);
}

} // namespace

// Lines come from the frame loop, the encoder's and the downloads' threads: each takes the
// sink as it stands and writes outside the lock, so a sink may itself log or be replaced.
void Log::Write(std::string_view message)
{
    std::shared_ptr<const Sink> sink;
    std::vector<std::string> summaries;
    bool shown = false;
    {
        const std::lock_guard lock(Slot().mutex);
        sink = Slot().sink;
        if (!sink || !*sink) return;
        std::string line(message);
        if (Slot().lines.size() >= kTrackedLines && !Slot().lines.contains(line)) summaries = Slot().TakeSummaries();
        Repeats& repeats = Slot().lines[line];
        if (++repeats.seen <= kShownRepeats) {
            shown = true;
        } else if (++repeats.hidden >= kSummaryEvery) {
            summaries.push_back(Summary(line, repeats.hidden));
            repeats.hidden = 0;
        }
    }
    if (shown) (*sink)(message);
    WriteAll(sink, summaries);
}

void Log::Flush()
{
    std::shared_ptr<const Sink> sink;
    std::vector<std::string> summaries;
    {
        const std::lock_guard lock(Slot().mutex);
        sink = Slot().sink;
        summaries = Slot().TakeSummaries();
    }
    WriteAll(sink, summaries);
}

Log::Sink Log::SetSink(Sink sink)
{
    auto replacement = std::make_shared<const Sink>(std::move(sink));
    std::shared_ptr<const Sink> previous;
    std::vector<std::string> summaries;
    {
        const std::lock_guard lock(Slot().mutex);
        summaries = Slot().TakeSummaries();
        previous = std::exchange(Slot().sink, std::move(replacement));
    }
    // What the old sink was still owed goes to it, before it is handed back.
    WriteAll(previous, summaries);
    return previous ? *previous : Sink{};
}

} // namespace zorvane::platform
