#pragma once

#include "platform/raster/PreparedDraw.hpp"

#include <cstdint>
#include <vector>

namespace zorvane::platform {

// Per-thread room: the kernel path's lanes, sized once to the frame's width, and a source
// row blended vertically, grown to the widest source drawn.
struct SpanScratch {
    std::vector<float> u, v, coverage;
    std::vector<uint32_t> texels; // packed premultiplied samples of a span
    std::vector<int32_t> fu, fv;  // warped coordinates in 16.16
    std::vector<uint16_t> line;   // a source row, blended and widened
    std::vector<VisibleRun> runs; // the source runs a row reads
    void Reserve(int width);
};

// Draws the prepared command's pixels on row y of a frame row (premultiplied RGBA8).
void DrawRow(const PreparedDraw& draw, uint8_t* row, int y, SpanScratch& scratch);

// The kernel path, apart so the plain path stays free of it.
void DrawKernelRow(const PreparedDraw& draw, const RowSpan& span, uint8_t* row, int y, SpanScratch& scratch);

// A draw's run of `count` pixels, tinted (if it is) and blended onto `out` eight at a time:
// sampled along a blended line at fu, fu + du, ... (16.16), or given as packed premultiplied
// samples. Groups of clear samples leave the destination as it is.
void TintLineRun(const PreparedDraw& draw, const uint16_t* line, int32_t fu, int32_t du, int count, uint8_t* out);
void TintRun(const PreparedDraw& draw, const uint8_t* samples, int count, uint8_t* out);
// A run sampled at fu, fv, fu + du, fv + dv, ... (16.16) as SampleSpan samples it without a
// line, each group tinted and blended onto `out` as it is sampled.
void TintSampleRun(const PreparedDraw& draw, int32_t fu, int32_t fv, int32_t du, int32_t dv, int count, uint8_t* out);
// `count` packed premultiplied samples over `out`, as they are.
void BlendRun(const uint8_t* samples, int count, uint8_t* out);
// `count` packed premultiplied samples of a run at fu, fu + du, ... and fv, fv + dv, ...
// (16.16), eight at a time: along the blended line when given one (dv is then 0), else
// bilinear, clamped to the edge texels.
void SampleSpan(const PreparedDraw& draw, const uint16_t* line, int32_t fu, int32_t fv, int32_t du, int32_t dv,
                int count, uint8_t* out);
// `count` pixels of one packed premultiplied colour over `out`, eight at a time.
void SolidRun(uint32_t solid, int count, uint8_t* out);

// The source line a run of pixels at one 16.16 coordinate fv reads, between fuLow and
// fuHigh across: the two rows it falls between blended, widened to 16 bits a channel (four
// lanes a texel), the last texel repeated once past the end.
[[nodiscard]] const uint16_t* BlendedLine(const PreparedDraw& draw, int32_t fuLow, int32_t fuHigh, int32_t fv,
                                          SpanScratch& scratch);

// Bilinear sample at texel coordinate (u, v), clamped to the rectangle's edge texels.
[[nodiscard]] uint32_t SampleClamped(const PreparedDraw& draw, double u, double v);

} // namespace zorvane::platform
