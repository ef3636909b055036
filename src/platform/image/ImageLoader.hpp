#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorvane::platform {

struct ImageLoadResult {
    std::optional<RgbaImage> image;
    std::string error;        // why nothing was loaded
    bool outOfMemory = false; // the memory ran out: the file itself may be fine
};

// Loads a JPEG, PNG, WebP or HEIF photo, recognised by its content, turned upright as its EXIF
// orientation (or HEIF transform) says, with its longer side capped at maxSide (0: no cap).
// Images declaring more than 100 megapixels are refused before decoding. Never throws.
[[nodiscard]] ImageLoadResult LoadImageFile(const std::string& path, int maxSide);
// Whether the file could be a photo, without decoding it: it opens, is a regular non-empty
// file within the size limit and starts like one of the formats above. An empty text, or the
// same reason LoadImageFile would give.
[[nodiscard]] std::string CheckImageFile(const std::string& path);
// CheckImageFile, and for a JPEG its headers too: a refusal here is LoadImageFile's, in its
// words (a file that passes may still fail to decode). `lightDecode`: a JPEG of one scan,
// whose decode takes little memory whatever its declared size.
[[nodiscard]] std::string CheckImageHeaders(const std::string& path, bool& lightDecode);
// The same as LoadImageFile, for an image already in memory (a download).
[[nodiscard]] ImageLoadResult LoadImageBytes(std::span<const uint8_t> bytes, int maxSide);

struct ImageSize {
    int width = 0;
    int height = 0;
    std::string error; // why the size is unknown
};
// A picture's declared size read from its headers, nothing decoded: PNG, JPEG and WebP (what a
// theme bundle holds). `bytes` holds the file, or at least its headers.
[[nodiscard]] ImageSize ReadImageSize(std::span<const uint8_t> bytes);

} // namespace zorvane::platform
