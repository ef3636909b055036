#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <string>

namespace zorvane::platform {

// Writes a straight RGBA8 image as a PNG file; false, with `error` set, if it cannot.
[[nodiscard]] bool WritePng(const RgbaImage& image, const std::string& path, std::string& error);

} // namespace zorvane::platform
