#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::platform {

// An SVG document rasterised by librsvg to straight RGBA8. Width and height 0 take the
// document's own size (its width and height, else its viewBox); a given size fits the whole
// document into it, keeping its aspect. Nothing, with `error` set, for a document that does
// not parse or render, or a size beyond 8192 pixels a side.
[[nodiscard]] std::optional<RgbaImage> RasterizeSvg(std::string_view document, int width, int height,
                                                    std::string& error);
[[nodiscard]] std::optional<RgbaImage> LoadSvgFile(const std::string& path, int width, int height, std::string& error);

} // namespace zorvane::platform
