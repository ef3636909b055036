#include "platform/plot/BandPlot.hpp"

#include "platform/file/WholeFile.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zorvane::platform {
namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

constexpr int kRowHeight = 16;
constexpr int kMaxWidth = 8000;

// Level in 0..1 on a decibel scale from -80 dB to 0 dB.
double Brightness(float magnitude)
{
    const double db = 20.0 * std::log10(std::max(static_cast<double>(magnitude), 1e-8));
    return std::clamp((db + 80.0) / 80.0, 0.0, 1.0);
}

} // namespace

bool WriteBandPlot(const std::string& path, const std::vector<std::array<float, 12>>& frames,
                   const std::vector<double>& beatSeconds, int fps, std::string& error)
{
    const int columns = std::max<int>(1, static_cast<int>(frames.size()));
    const double step = columns > kMaxWidth ? static_cast<double>(kMaxWidth) / columns : 1.0;
    const int width = std::max(1, static_cast<int>(columns * step));
    const int height = 12 * kRowHeight;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    for (size_t f = 0; f < frames.size(); ++f)
        for (int band = 0; band < 12; ++band) {
            const double v = Brightness(frames[f][static_cast<size_t>(band)]);
            cairo_set_source_rgb(cr.get(), v, v * 0.8, v * 0.3);
            cairo_rectangle(cr.get(), f * step, height - (band + 1) * kRowHeight, std::max(step, 1.0), kRowHeight);
            cairo_fill(cr.get());
        }
    cairo_set_source_rgba(cr.get(), 0.3, 0.8, 1.0, 0.9);
    cairo_set_line_width(cr.get(), 1.0);
    for (double t : beatSeconds) {
        const double x = t * fps * step + 0.5;
        cairo_move_to(cr.get(), x, 0);
        cairo_line_to(cr.get(), x, height);
    }
    cairo_stroke(cr.get());
    cairo_surface_flush(surface.get());
    const auto toFile = [](void* file, const unsigned char* data, unsigned int length) {
        return std::fwrite(data, 1, length, static_cast<FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                : CAIRO_STATUS_WRITE_ERROR;
    };
    if (!WriteWholeFile(
            path,
            [&](FILE* file) {
                return cairo_surface_write_to_png_stream(surface.get(), toFile, file) == CAIRO_STATUS_SUCCESS;
            },
            error)) {
        error = "plot: " + error;
        return false;
    }
    return true;
}

} // namespace zorvane::platform
