#pragma once

#include <functional>
#include <string_view>

namespace zorvane::platform {

// The one log. Messages are written exactly as given, one per line, from any thread; a sink
// replaces standard output (the desktop host, tests that capture lines). A line repeated more
// than 1000 times is only counted from then on: one "... repeated K more times: LINE" line for
// every 10000 hidden, and for the rest when the sink changes or the log is flushed.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Write(std::string_view message);
    // Writes the counts of lines still hidden.
    static void Flush();
    // Returns the previous sink so a scope can restore it.
    static Sink SetSink(Sink sink);
};

} // namespace zorvane::platform
