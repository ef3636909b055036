#pragma once

// Private to src/platform/audio.

#include <cstdint>
#include <span>
#include <string_view>

namespace zorvane::platform {

// The start and end of a file, enough to read what a container says of its own length.
struct FileEnds {
    std::span<const uint8_t> head;
    std::span<const uint8_t> tail;
    uint64_t size = 0;
};
inline constexpr size_t kFileEndBytes = 64 * 1024;

// Whether a WAV or Ogg file is cut short: a WAV whose data chunk runs past the end of the file,
// an Ogg stream whose last page is incomplete or lacks the end-of-stream flag. Decoders take
// both for shorter files, and neither declares a length FFmpeg would compare.
[[nodiscard]] bool LooksTruncated(std::string_view demuxer, const FileEnds& ends);

} // namespace zorvane::platform
