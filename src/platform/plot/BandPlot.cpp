/*
 * Draws the plot with cairo into a memory image, back to front: band cells, beat lines and marks,
 * then labels, time axis, legend and title. Columns, beats and ticks share one horizontal scale,
 * taken from the frame count and fps, so they line up. Colour, line width and font size stay set
 * in the context until changed, so moving a step can alter those after it. The finished image is
 * streamed as a PNG through WriteWholeFile.
 */
#include "platform/plot/BandPlot.hpp"

#include "platform/file/WholeFile.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace zorvane::platform {
namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Must equal the array size of WriteBandPlot's frames, which the band loop indexes.
constexpr int kBands = 12;
constexpr double kRowHeight = 26;
constexpr double kLeft = 118, kRight = 24, kTop = 64, kBottom = 46;
constexpr double kMaxPlotWidth = 1600, kMinPlotWidth = 480;

// Level in 0..1 on a decibel scale from -80 dB to 0 dB.
double Brightness(float magnitude)
{
    // The floor keeps log10 away from zero: silence becomes -160 dB and clamps to 0. A magnitude
    // of 0.1 is -20 dB, giving 0.75.
    const double db = 20.0 * std::log10(std::max(static_cast<double>(magnitude), 1e-8));
    return std::clamp((db + 80.0) / 80.0, 0.0, 1.0);
}

std::string Hz(double hz)
{
    char text[32];
    // Three significant digits without trailing zeros: 11025 gives 11k, 5512.5 gives 5.51k.
    if (hz >= 1000) std::snprintf(text, sizeof text, "%.3gk", hz / 1000);
    else std::snprintf(text, sizeof text, "%.3g", hz);
    return text;
}

// A tick spacing of 1, 2 or 5 times a power of ten giving at most about 12 ticks.
double TickStep(double seconds)
{
    // Steps rise, so the first that fits is the finest: 30 seconds pass over 2 (15 intervals) and
    // take 5 (6 intervals).
    for (double scale = 0.1;; scale *= 10)
        for (const double step : {1.0, 2.0, 5.0})
            if (seconds / (step * scale) <= 12) return step * scale;
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // alignX 0 starts the text at x, 0.5 centres it and 1 ends it there; y is the baseline.
    cairo_move_to(cr, x - extents.x_advance * alignX, y);
    cairo_show_text(cr, text.c_str());
}

} // namespace

bool WriteBandPlot(const std::string& path, const std::vector<std::array<float, 12>>& frames,
                   const std::vector<double>& beatSeconds, int fps, const BandPlotText& text, std::string& error)
{
    // An empty list counts as one frame, so the length stays above zero for the division below;
    // fps must be positive.
    const double seconds = std::max(1.0, static_cast<double>(frames.size())) / fps;
    // One pixel per frame within the limits: 100 frames stretch to 4.8 pixels each, 3200 shrink to
    // half a pixel.
    const double plotWidth = std::clamp(static_cast<double>(frames.size()), kMinPlotWidth, kMaxPlotWidth);
    const double plotHeight = kBands * kRowHeight;
    const double pxPerSecond = plotWidth / seconds;
    const int width = static_cast<int>(kLeft + plotWidth + kRight);
    const int height = static_cast<int>(kTop + plotHeight + kBottom);
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    std::unique_ptr<cairo_t, ContextFree> owner(cairo_create(surface.get()));
    cairo_t* cr = owner.get();
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.10);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The band levels, one column per frame.
    const double column = plotWidth / std::max<size_t>(1, frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
        for (int band = 0; band < kBands; ++band) {
            const double v = Brightness(frames[f][static_cast<size_t>(band)]);
            cairo_set_source_rgb(cr, v, v * 0.8, v * 0.3);
            // y grows downwards, so band 0 gets the bottom row. The extra half pixel runs under
            // the next column and hides seams where edges fall between pixels.
            cairo_rectangle(cr, kLeft + f * column, kTop + plotHeight - (band + 1) * kRowHeight, column + 0.5,
                            kRowHeight);
            cairo_fill(cr);
        }

    // Beats: a line through the bands and a mark above them.
    cairo_set_source_rgba(cr, 0.35, 0.85, 1.0, 0.85);
    cairo_set_line_width(cr, 1.5);
    for (const double t : beatSeconds) {
        const double x = kLeft + t * pxPerSecond;
        cairo_move_to(cr, x, kTop);
        cairo_line_to(cr, x, kTop + plotHeight);
        cairo_stroke(cr);
        cairo_move_to(cr, x, kTop - 2);
        cairo_line_to(cr, x - 4, kTop - 10);
        cairo_line_to(cr, x + 4, kTop - 10);
        cairo_close_path(cr);
        cairo_fill(cr);
    }

    // The tracker's beats: a dashed line through the bands and a mark below them.
    if (text.showTracker) {
        const double dash[] = {4.0, 3.0};
        cairo_set_source_rgba(cr, 1.0, 0.35, 0.85, 0.85);
        for (const double t : text.trackerBeats) {
            const double x = kLeft + t * pxPerSecond;
            cairo_set_dash(cr, dash, 2, 0.0);
            cairo_move_to(cr, x, kTop);
            cairo_line_to(cr, x, kTop + plotHeight);
            cairo_stroke(cr);
            // Solid strokes again, or the axis ticks drawn later would be dashed.
            cairo_set_dash(cr, nullptr, 0, 0.0);
            cairo_move_to(cr, x, kTop + plotHeight + 2);
            cairo_line_to(cr, x - 4, kTop + plotHeight + 10);
            cairo_line_to(cr, x + 4, kTop + plotHeight + 10);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }

    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_font_size(cr, 12);
    // Bands: octaves ending at the Nyquist frequency; the lowest starts at 0 Hz.
    for (int band = 0; band < kBands; ++band) {
        // With 22050 Hz the top band spans 11025 to 22050, and band 0 ends at 22050 / 2048, about
        // 10.8 Hz.
        const double high = text.nyquistHz / std::pow(2.0, kBands - 1 - band);
        const double low = band == 0 ? 0.0 : high / 2;
        const double y = kTop + plotHeight - band * kRowHeight - kRowHeight / 2 + 4;
        Text(cr, kLeft - 8, y, Hz(low) + "-" + Hz(high) + " Hz", 1.0);
    }
    // Time axis.
    const double step = TickStep(seconds);
    cairo_set_line_width(cr, 1.0);
    // The small margin keeps the final tick when repeated adding overshoots: three steps of 0.1
    // sum to slightly more than 0.3.
    for (double t = 0; t <= seconds + 1e-9; t += step) {
        const double x = kLeft + t * pxPerSecond;
        cairo_move_to(cr, x, kTop + plotHeight);
        cairo_line_to(cr, x, kTop + plotHeight + 5);
        cairo_stroke(cr);
        char label[32];
        std::snprintf(label, sizeof label, step < 1 ? "%.1f" : "%.0f", t);
        Text(cr, x, kTop + plotHeight + 18, label, 0.5);
    }
    Text(cr, kLeft + plotWidth / 2, kTop + plotHeight + 38, "time (s)", 0.5);
    cairo_set_font_size(cr, 11);
    Text(cr, kLeft + plotWidth, 52,
         text.showTracker ? "brighter: louder (-80 to 0 dB);  marks above: detector's beats;  below: tracker's"
                          : "brighter: louder (-80 to 0 dB);  marks: beats",
         1.0);
    cairo_set_font_size(cr, 17);
    Text(cr, kLeft, 26, text.title, 0.0);

    cairo_surface_flush(surface.get());
    // Without captures the lambda converts to the plain function pointer cairo takes, so the FILE
    // comes in as the closure argument. A short write ends the PNG with an error.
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
