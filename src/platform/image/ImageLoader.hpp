#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <optional>
#include <string>

namespace zorvane::platform {

struct ImageLoadResult {
    std::optional<RgbaImage> image;
    std::string error; // why nothing was loaded
};

// Loads a photo file with its longer side capped at maxSide pixels (0: no cap).
// Images declaring more than 100 megapixels are refused before decoding.
[[nodiscard]] ImageLoadResult LoadImageFile(const std::string& path, int maxSide);

// Area-averaging downscale so that the longer side is at most maxSide.
[[nodiscard]] RgbaImage FitWithin(RgbaImage image, int maxSide);

} // namespace zorvane::platform
