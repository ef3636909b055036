#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::platform {

// Decoded pixels, RGBA8, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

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
