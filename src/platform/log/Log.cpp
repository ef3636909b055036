#include "platform/log/Log.hpp"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace zorvane::platform {
namespace {

struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<const Log::Sink> sink = std::make_shared<const Log::Sink>([](std::string_view message) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    });
};

SinkSlot& Slot()
{
    static SinkSlot slot;
    return slot;
}

} // namespace

// Lines come from the frame loop, the encoder's and the downloads' threads: each takes the
// sink as it stands and writes outside the lock, so a sink may itself log or be replaced.
void Log::Write(std::string_view message)
{
    std::shared_ptr<const Sink> sink;
    {
        const std::lock_guard lock(Slot().mutex);
        sink = Slot().sink;
    }
    if (sink && *sink) (*sink)(message);
}

Log::Sink Log::SetSink(Sink sink)
{
    auto replacement = std::make_shared<const Sink>(std::move(sink));
    const std::lock_guard lock(Slot().mutex);
    std::shared_ptr<const Sink> previous = std::exchange(Slot().sink, std::move(replacement));
    return previous ? *previous : Sink{};
}

} // namespace zorvane::platform
