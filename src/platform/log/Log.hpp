#pragma once

#include <functional>
#include <string_view>

namespace zorvane::platform {

// The one log. Messages are written exactly as given, one per line, from any thread; a sink
// replaces standard output (the desktop host, tests that capture lines).
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Write(std::string_view message);
    // Returns the previous sink so a scope can restore it.
    static Sink SetSink(Sink sink);
};

} // namespace zorvane::platform
