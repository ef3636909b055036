/*
 * Resizes whole RGBA images held in memory, with the output rows split into bands that run in
 * parallel. FitWithin takes its target from FitSize and returns the image untouched when the size
 * would not change; otherwise Resize builds one plan for all bands. The plan and the source are
 * only read, and each band writes its own output rows, so the threads need no lock.
 */
#include "platform/image/Resample.hpp"

#include "platform/image/ResizeKernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace zorvane::platform {
namespace {

void ResizeBand(const ResizePlan& plan, const RgbaImage& source, RgbaImage& dest, int rowBegin, int rowEnd)
{
    ResizeScratch scratch;
    std::vector<const uint8_t*> rows(static_cast<size_t>(plan.yTaps.maxCount));
    const size_t stride = static_cast<size_t>(source.width) * 4;
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (int t = 0; t < plan.yTaps.count[y]; ++t)
            rows[t] = source.pixels.data() + (plan.yTaps.first[y] + t) * stride;
        ResizeRow(plan, y, rows.data(), scratch, dest.pixels.data() + static_cast<size_t>(y) * dest.width * 4);
    }
}

// Bands of rows on a few threads; a band whose thread cannot start runs here.
void ResizeInBands(const ResizePlan& plan, const RgbaImage& source, RgbaImage& dest)
{
    constexpr int kMinRowsPerBand = 48;
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // 200 output rows make 200 / 48 = 4 bands when the hardware has that many threads; below 96
    // rows everything runs on the calling thread.
    const int bands = std::clamp(dest.height / kMinRowsPerBand, 1, std::min(hardware, 8));
    // Each band ends where the next one starts, so rounding leaves no gap or overlap: 200 rows in
    // 3 bands split at 66 and 133.
    const auto bandStart = [&](int band) { return static_cast<int>(static_cast<int64_t>(dest.height) * band / bands); };
    std::vector<std::thread> workers;
    for (int band = 1; band < bands; ++band) {
        try {
            workers.emplace_back(ResizeBand, std::cref(plan), std::cref(source), std::ref(dest), bandStart(band),
                                 bandStart(band + 1));
        } catch (const std::system_error&) {
            ResizeBand(plan, source, dest, bandStart(band), bandStart(band + 1));
        }
    }
    ResizeBand(plan, source, dest, 0, bandStart(1));
    // The workers hold references to the plan, a temporary in Resize, so they must finish before
    // this returns.
    for (std::thread& worker : workers) worker.join();
}

} // namespace

Size2 FitSize(int width, int height, int maxSide)
{
    const int longer = std::max(width, height);
    if (maxSide <= 0 || longer <= maxSide) return {width, height};
    const double scale = static_cast<double>(maxSide) / longer;
    const auto side = [&](int length) {
        // 4000x3000 with maxSide 1000 becomes 1000x750. The lower bound of 1 keeps a 5000x1 strip
        // from rounding to height 0.
        return length == longer ? maxSide : std::clamp(static_cast<int>(std::lround(length * scale)), 1, maxSide);
    };
    return {side(width), side(height)};
}

RgbaImage Resize(const RgbaImage& source, int width, int height, bool opaque)
{
    RgbaImage dest{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    // Also keeps zero sizes away from the divisions in ComputeTaps.
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return dest;
    ResizeInBands(PlanResize(source.width, source.height, width, height, opaque), source, dest);
    return dest;
}

RgbaImage FitWithin(RgbaImage image, int maxSide, bool opaque)
{
    const Size2 size = FitSize(image.width, image.height, maxSide);
    if (size.width == image.width && size.height == image.height) return image;
    if (!opaque) {
        opaque = true;
        // An image whose alpha is 255 throughout can skip premultiplying; the scan stops at the
        // first other value.
        for (size_t i = 3; i < image.pixels.size() && opaque; i += 4) opaque = image.pixels[i] == 255;
    }
    return Resize(image, size.width, size.height, opaque);
}

} // namespace zorvane::platform
