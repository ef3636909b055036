#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <optional>
#include <string>

namespace zorvane::platform {

struct ImageLoadResult {
    std::optional<RgbaImage> image;
    std::string error; // why nothing was loaded
};

// Loads a JPEG, PNG, WebP or HEIF photo, recognised by its content, turned upright as its EXIF
// orientation (or HEIF transform) says, with its longer side capped at maxSide (0: no cap).
// Images declaring more than 100 megapixels are refused before decoding. Never throws.
[[nodiscard]] ImageLoadResult LoadImageFile(const std::string& path, int maxSide);

} // namespace zorvane::platform
