#pragma once

namespace zorvane::platform {

// Sends FFmpeg's warnings and errors to the log as "FFmpeg: " lines instead of standard error,
// and drops its informational chatter (encoder statistics, muxer notes). Call once at start-up.
void QuietMediaLibraryLogs();

} // namespace zorvane::platform
