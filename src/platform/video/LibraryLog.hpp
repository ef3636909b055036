#pragma once

namespace zorvane::platform {

// Keeps FFmpeg's informational chatter (encoder statistics, muxer notes) off standard error;
// warnings and errors still show. Call once at start-up.
void QuietMediaLibraryLogs();

} // namespace zorvane::platform
