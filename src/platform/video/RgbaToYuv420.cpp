#include "platform/video/RgbaToYuv420.hpp"

#include <cstddef>

namespace zorvane::platform {
namespace {

// BT.709 (Kr 0.2126, Kb 0.0722) scaled to 219 levels of luma and 224 of chroma, in 1/65536.
// Each row sums to 219/255 x 65536 for luma and to 0 for chroma, so greys stay grey.
constexpr int kYr = 11966, kYg = 40254, kYb = 4064;
constexpr int kUr = -6596, kUg = -22189, kUb = 28785;
constexpr int kVr = 28784, kVg = -26145, kVb = -2639;

void LumaRow(const uint8_t* rgba, uint8_t* y, int width)
{
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = rgba + 4 * x;
        y[x] = static_cast<uint8_t>((kYr * p[0] + kYg * p[1] + kYb * p[2] + (16 << 16) + (1 << 15)) >> 16);
    }
}

// Two RGBA rows into one row of U and of V; the 2x2 sums carry two more bits.
void ChromaRow(const uint8_t* top, const uint8_t* bottom, uint8_t* u, uint8_t* v, int halfWidth)
{
    for (int x = 0; x < halfWidth; ++x) {
        const uint8_t* a = top + 8 * x;
        const uint8_t* b = bottom + 8 * x;
        const int r = a[0] + a[4] + b[0] + b[4];
        const int g = a[1] + a[5] + b[1] + b[5];
        const int bl = a[2] + a[6] + b[2] + b[6];
        u[x] = static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + (128 << 18) + (1 << 17)) >> 18);
        v[x] = static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + (128 << 18) + (1 << 17)) >> 18);
    }
}

} // namespace

void RgbaToYuv420(const RgbaImage& image, const Yuv420Planes& out)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int row = 0; row < image.height; row += 2) {
        const uint8_t* top = image.pixels.data() + row * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        LumaRow(top, out.y + static_cast<ptrdiff_t>(row) * out.yStride, image.width);
        LumaRow(bottom, out.y + static_cast<ptrdiff_t>(row + 1) * out.yStride, image.width);
        ChromaRow(top, bottom, out.u + static_cast<ptrdiff_t>(row / 2) * out.uStride,
                  out.v + static_cast<ptrdiff_t>(row / 2) * out.vStride, image.width / 2);
    }
}

} // namespace zorvane::platform
