/*
 * Routes each message to one replaceable sink, which is built on first use.
 */
#include "platform/log/Log.hpp"

#include <cstdio>
#include <utility>

namespace zorvane::platform {
namespace {

Log::Sink& CurrentSink()
{
    static Log::Sink sink = [](std::string_view message) {
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    };
    return sink;
}

} // namespace

void Log::Write(std::string_view message)
{
    // An empty sink mutes the log; calling it unchecked would throw std::bad_function_call.
    if (CurrentSink()) CurrentSink()(message);
}

Log::Sink Log::SetSink(Sink sink)
{
    return std::exchange(CurrentSink(), std::move(sink));
}

} // namespace zorvane::platform
