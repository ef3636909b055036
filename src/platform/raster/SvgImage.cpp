/*
 * Turns SVG text into straight RGBA pixels through librsvg and cairo. Text goes through one gate
 * that parses it, settles the size and applies the side and filter limits; a handle that passes is
 * drawn on a cairo surface and converted. File loading only reads bytes ahead of that path. A
 * stored document keeps its text and settled size but no parsed handle, so it is parsed again when
 * it is drawn. Failures come back as an empty result with the reason in `error`.
 */
#include "platform/raster/SvgImage.hpp"

#include "platform/raster/GlibPtr.hpp"
#include "platform/raster/PixelConvert.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace zorvane::platform {
namespace {

constexpr int kMaxSide = 8192;

// Falls back to the viewBox when librsvg cannot express the size in pixels, as with percentage
// lengths. A zero size still returns true here; OpenHandle's range check turns it away.
bool IntrinsicSize(RsvgHandle* handle, int& width, int& height)
{
    double w = 0.0, h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        if (!hasViewBox) return false;
        w = viewBox.width, h = viewBox.height;
    }
    // Rounded up so that a fractional edge keeps its pixel: 10.2 becomes 11.
    width = static_cast<int>(std::ceil(w));
    height = static_cast<int>(std::ceil(h));
    return true;
}

std::optional<RgbaImage> Render(RsvgHandle* handle, int width, int height, std::string& error)
{
    // Cairo hands back an error surface rather than null, so failure shows in the status, not the
    // pointer.
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error =
            "SVG: render failed: no memory for a " + std::to_string(width) + "x" + std::to_string(height) + " image";
        return std::nullopt;
    }
    CairoPtr cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    GError* rawError = nullptr;
    if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &rawError)) {
        // Takes ownership so the GError is freed on return; the message is copied into `error`
        // first.
        const GErrorPtr owned(rawError);
        error = std::string("SVG: render failed: ") + (owned ? owned->message : "unknown error");
        return std::nullopt;
    }
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    // Cairo's pixels are premultiplied and its rows may be padded, hence the conversion with the
    // surface's own stride.
    CairoToStraight(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()), width,
                    height, image.pixels.data());
    return image;
}

// The number in `tag`'s attribute `name`, or `otherwise`.
std::uint64_t AttributeNumber(std::string_view tag, std::string_view name, std::uint64_t otherwise)
{
    const size_t at = tag.find(name);
    if (at == std::string_view::npos) return otherwise;
    size_t i = at + name.size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '=' || tag[i] == '"' || tag[i] == '\'' || tag[i] == '\t')) ++i;
    std::uint64_t value = 0;
    bool any = false;
    // Digits stop being taken once the value reaches 1,000,000, so it never exceeds 9,999,999
    // however long the number is. Reading ends at the first other character: "2.5" gives 2, and
    // "-3" gives `otherwise`.
    for (; i < tag.size() && tag[i] >= '0' && tag[i] <= '9' && value < 1'000'000; ++i, any = true)
        value = value * 10 + static_cast<std::uint64_t>(tag[i] - '0');
    return any ? value : otherwise;
}

// A handle of the document, with the size it is drawn at; null with `error` set.
GObjectPtr<RsvgHandle> OpenHandle(std::string_view document, int& width, int& height, std::string& error)
{
    GError* rawError = nullptr;
    GObjectPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &rawError));
    if (!handle) {
        const GErrorPtr owned(rawError);
        error = std::string("SVG: parse failed: ") + (owned ? owned->message : "unknown error");
        return nullptr;
    }
    // One missing side is enough to replace both with the document's own, so a caller cannot fix
    // just the width.
    if (width <= 0 || height <= 0) {
        if (!IntrinsicSize(handle.get(), width, height)) {
            error = "SVG: no size: the document has neither width and height nor a viewBox";
            return nullptr;
        }
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "SVG: size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return nullptr;
    }
    // Comes after sizing because the cost depends on the final pixels. At 1000x1000, 16 primitives
    // just pass and 17 are refused.
    if (const std::uint64_t work = SvgFilterWork(document, width, height); work > kMaxSvgFilterWork) {
        error = "SVG: its filters at " + std::to_string(width) + "x" + std::to_string(height) + " would cost " +
                std::to_string(work) + " pixel passes, over the limit of " + std::to_string(kMaxSvgFilterWork);
        return nullptr;
    }
    return handle;
}

bool ReadFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "SVG: cannot open " + path;
        return false;
    }
    std::ostringstream stream;
    stream << file.rdbuf();
    bytes = std::move(stream).str();
    return true;
}

} // namespace

std::uint64_t SvgFilterWork(std::string_view document, int width, int height)
{
    // Every element named fe* (with or without a namespace prefix) is a filter primitive; a
    // mention in a comment only overcounts.
    std::uint64_t passes = 0;
    // A closing tag yields an empty name, because the search stops at its '/', so each element
    // counts once. With one blur and a feTurbulence of four octaves, 100x100 gives 5 passes, or
    // 50,000.
    for (size_t at = document.find('<'); at != std::string_view::npos; at = document.find('<', at + 1)) {
        size_t name = at + 1;
        const size_t end = document.find_first_of(" \t\r\n/>", name);
        const std::string_view tagName = document.substr(name, end == std::string_view::npos ? end : end - name);
        const size_t colon = tagName.find(':');
        const std::string_view local = colon == std::string_view::npos ? tagName : tagName.substr(colon + 1);
        if (local.size() < 3 || !local.starts_with("fe") || local[2] < 'A' || local[2] > 'Z') continue;
        if (local == "feTurbulence") {
            const size_t close = document.find('>', at);
            const std::string_view tag = document.substr(at, close == std::string_view::npos ? close : close - at);
            // At least one pass, even when numOctaves is 0 or absent.
            passes += std::max<std::uint64_t>(AttributeNumber(tag, "numOctaves", 1), 1);
        } else {
            ++passes;
        }
    }
    return passes * static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
}

std::optional<RgbaImage> RasterizeSvg(std::string_view document, int width, int height, std::string& error)
{
    // `width` and `height` are local copies that OpenHandle overwrites with the settled size, so
    // it must run before Render reads them.
    const GObjectPtr<RsvgHandle> handle = OpenHandle(document, width, height, error);
    return handle ? Render(handle.get(), width, height, error) : std::nullopt;
}

std::optional<RgbaImage> LoadSvgFile(const std::string& path, int width, int height, std::string& error)
{
    std::string bytes;
    return ReadFile(path, bytes, error) ? RasterizeSvg(bytes, width, height, error) : std::nullopt;
}

std::optional<SvgDocument> SvgDocument::Open(const std::string& path, int width, int height, std::string& error)
{
    std::string bytes;
    return ReadFile(path, bytes, error) ? Parse(std::move(bytes), width, height, error) : std::nullopt;
}

std::optional<SvgDocument> SvgDocument::Parse(std::string document, int width, int height, std::string& error)
{
    // The handle is dropped at once: it serves only to validate the text and fill in the size. The
    // text is moved into the result afterwards, since OpenHandle reads it through a view.
    if (!OpenHandle(document, width, height, error)) return std::nullopt;
    SvgDocument parsed;
    parsed.m_document = std::move(document);
    parsed.m_width = width;
    parsed.m_height = height;
    return parsed;
}

std::optional<RgbaImage> SvgDocument::Rasterize(std::string& error) const
{
    // The stored size is already positive, so it is used as given. Each call builds its own handle
    // and changes no member.
    return RasterizeSvg(m_document, m_width, m_height, error);
}

} // namespace zorvane::platform
