#include "platform/log/Log.hpp"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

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

// Writes what is still hidden and forgets the counts; the state's mutex is held.
struct State;
void FlushLocked(State& state);

struct State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { FlushLocked(*this); } // what is still counted at exit is said
    std::mutex mutex;
    Log::Sink sink = [](std::string_view message) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    };
    std::unordered_map<std::string, Repeats> lines;
};

State& Current()
{
    static State state;
    return state;
}

std::string Summary(const std::string& line, std::uint64_t hidden)
{
    return "... repeated " + std::to_string(hidden) + " more times: " + line;
}

void FlushLocked(State& state)
{
    for (auto& [line, repeats] : state.lines)
        if (repeats.hidden > 0 && state.sink) state.sink(Summary(line, repeats.hidden));
    state.lines.clear();
}

} // namespace

void Log::Write(std::string_view message)
{
    State& state = Current();
    const std::lock_guard lock(state.mutex);
    if (!state.sink) return;
    if (state.lines.size() >= kTrackedLines && !state.lines.contains(std::string(message))) FlushLocked(state);
    auto& repeats = state.lines[std::string(message)];
    if (++repeats.seen <= kShownRepeats) {
        state.sink(message);
        return;
    }
    if (++repeats.hidden < kSummaryEvery) return;
    state.sink(Summary(std::string(message), repeats.hidden));
    repeats.hidden = 0;
}

void Log::Flush()
{
    State& state = Current();
    const std::lock_guard lock(state.mutex);
    FlushLocked(state);
}

Log::Sink Log::SetSink(Sink sink)
{
    State& state = Current();
    const std::lock_guard lock(state.mutex);
    FlushLocked(state);
    return std::exchange(state.sink, std::move(sink));
}

} // namespace zorvane::platform
