#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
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

// What an SVG's filters may cost: pixels drawn times filter primitives (feTurbulence once per
// octave). A document over it is refused at any size, before anything is drawn.
inline constexpr std::uint64_t kMaxSvgFilterWork = 16'000'000;
// That estimate for `document` drawn at width x height.
[[nodiscard]] std::uint64_t SvgFilterWork(std::string_view document, int width, int height);

// The same in two steps: parsed and sized now, rasterised later, when the picture is first
// needed (a scene names far more art than one frame shows). Rasterize may run on any thread.
class SvgDocument {
public:
    [[nodiscard]] static std::optional<SvgDocument> Open(const std::string& path, int width, int height,
                                                         std::string& error);
    [[nodiscard]] static std::optional<SvgDocument> Parse(std::string document, int width, int height,
                                                          std::string& error);
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] std::optional<RgbaImage> Rasterize(std::string& error) const;

private:
    std::string m_document;
    int m_width = 0, m_height = 0;
};

} // namespace zorvane::platform
