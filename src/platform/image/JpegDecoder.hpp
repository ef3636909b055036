#pragma once

#include "platform/image/DecodeResult.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace zorvane::platform {

// The smallest M in 1..8 for which libjpeg-turbo's M/8 scaled decode still has its longer side
// at least maxSide (8 when nothing smaller covers it, or maxSide is 0).
// The declared size from the headers alone; false with `error` set when they do not read.
[[nodiscard]] bool ReadJpegSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
[[nodiscard]] int JpegScaleEighths(int width, int height, int maxSide);

// Why the file's headers refuse it (as the decode would say), read from fd after head;
// an empty text when they read and declare an allowed size. `sequential`: the image is stored
// in one scan, so its decode holds a few rows at a time whatever its size.
[[nodiscard]] std::string JpegHeaderProblem(int fd, std::span<const uint8_t> head, bool& sequential);

// Decodes at JpegScaleEighths and shrinks the rows to the cap as they arrive, on a second
// thread, so the full decoded image is never held. The EXIF orientation is read, not applied.
// Throws only std::bad_alloc, like the other decoders.
[[nodiscard]] DecodeResult DecodeJpeg(std::span<const uint8_t> bytes, int maxSide);

// The same, reading the rest of the file from fd as the decoder asks for it; head holds the
// bytes already read from it.
[[nodiscard]] DecodeResult DecodeJpegFile(int fd, std::span<const uint8_t> head, int maxSide);

} // namespace zorvane::platform
