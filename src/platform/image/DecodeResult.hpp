#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvane::platform {

// Larger declared sizes are refused unread. Fuzz builds refuse more: a photo near the limit
// takes seconds and gigabytes by design, which would hold a fuzzer on that one input.
#ifdef ZORVANE_FUZZING
inline constexpr uint64_t kMaxImagePixels = 4'000'000;
#else
inline constexpr uint64_t kMaxImagePixels = 100'000'000;
#endif

// What one format decoder hands back: the pixels as stored in the file and how to turn them upright.
struct DecodeResult {
    std::optional<RgbaImage> image;
    int exifOrientation = 1; // 1..8 with the EXIF tag's meaning; 1 when the file has none
    bool opaque = false;     // every alpha is 255, so resampling may skip premultiplying
    std::string error;       // why there is no image
};

[[nodiscard]] inline DecodeResult DecodeFailure(const std::string& format, const std::string& why)
{
    DecodeResult result;
    result.error = format + ": " + why;
    return result;
}

// An error text when a declared size is empty or over kMaxImagePixels, else an empty text.
[[nodiscard]] inline std::string CheckDeclaredSize(uint64_t width, uint64_t height)
{
    if (width == 0 || height == 0) return "declares an empty image";
    if (width * height > kMaxImagePixels)
        return "declares " + std::to_string(width) + "x" + std::to_string(height) + ", over the 100-megapixel limit";
    return {};
}

} // namespace zorvane::platform
