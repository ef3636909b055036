#include "platform/video/RgbaToYuv420.hpp"

#include "platform/raster/Lanes.hpp"
#include "platform/raster/PixelConvert.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Sixteen pixels of two rows at a time (sixteen luma samples a row, eight of each chroma) in
// eight-lane integer maths; the sums are those of the one-pixel formulas, so the result does
// not depend on the lane width.
namespace zorvane::platform {
namespace {

using lanes::Ints;
using lanes::Words;
using Bytes = uint8_t __attribute__((vector_size(8)));

// BT.709 (Kr 0.2126, Kb 0.0722) scaled to 219 levels of luma and 224 of chroma, in 1/65536.
// Each row sums to 219/255 x 65536 for luma and to 0 for chroma, so greys stay grey.
constexpr int kYr = 11966, kYg = 40254, kYb = 4064;
constexpr int kUr = -6596, kUg = -22189, kUb = 28785;
constexpr int kVr = 28784, kVg = -26145, kVb = -2639;
constexpr int kLumaBias = (16 << 16) + (1 << 15);
constexpr int kChromaBias = (128 << 18) + (1 << 17); // the 2x2 sums carry two more bits
constexpr int kGroup = 16;

ZORVANE_ALWAYS_INLINE uint8_t Luma(const uint8_t* p)
{
    return static_cast<uint8_t>((kYr * p[0] + kYg * p[1] + kYb * p[2] + kLumaBias) >> 16);
}

// One U and V sample of the 2x2 block at a (top row) and b (bottom row).
ZORVANE_ALWAYS_INLINE void Chroma(const uint8_t* a, const uint8_t* b, uint8_t* u, uint8_t* v)
{
    const int r = a[0] + a[4] + b[0] + b[4];
    const int g = a[1] + a[5] + b[1] + b[5];
    const int bl = a[2] + a[6] + b[2] + b[6];
    *u = static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + kChromaBias) >> 18);
    *v = static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + kChromaBias) >> 18);
}

ZORVANE_ALWAYS_INLINE Ints Channel(Words p, int shift)
{
    return reinterpret_cast<Ints>(p >> shift & 0xFF);
}

ZORVANE_ALWAYS_INLINE void Store8(uint8_t* out, Ints v)
{
    const Bytes bytes = __builtin_convertvector(v, Bytes);
    std::memcpy(out, &bytes, sizeof bytes);
}

ZORVANE_ALWAYS_INLINE void LumaLanes(Words p, uint8_t* y)
{
    Store8(y, (kYr * Channel(p, 0) + kYg * Channel(p, 8) + kYb * Channel(p, 16) + kLumaBias) >> 16);
}

// Sixteen straight pixels of each row: their luma, and the eight chroma samples below them.
ZORVANE_ALWAYS_INLINE void Group(const uint8_t* top, const uint8_t* bottom, uint8_t* y0, uint8_t* y1, uint8_t* u,
                                 uint8_t* v)
{
    const Words t0 = lanes::Load<Words>(top), t1 = lanes::Load<Words>(top + 32);
    const Words b0 = lanes::Load<Words>(bottom), b1 = lanes::Load<Words>(bottom + 32);
    LumaLanes(t0, y0), LumaLanes(t1, y0 + 8), LumaLanes(b0, y1), LumaLanes(b1, y1 + 8);
    const auto sums = [&](int shift) ZORVANE_LAMBDA_INLINE {
        const Ints low = Channel(t0, shift) + Channel(b0, shift), high = Channel(t1, shift) + Channel(b1, shift);
        return __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14) +
               __builtin_shufflevector(low, high, 1, 3, 5, 7, 9, 11, 13, 15);
    };
    const Ints r = sums(0), g = sums(8), bl = sums(16);
    Store8(u, (kUr * r + kUg * g + kUb * bl + kChromaBias) >> 18);
    Store8(v, (kVr * r + kVg * g + kVb * bl + kChromaBias) >> 18);
}

ZORVANE_ALWAYS_INLINE bool Opaque(const uint8_t* top, const uint8_t* bottom)
{
    const Words all = lanes::Load<Words>(top) & lanes::Load<Words>(top + 32) & lanes::Load<Words>(bottom) &
                      lanes::Load<Words>(bottom + 32);
    return lanes::All(reinterpret_cast<Ints>(all >> 24) == 0xFF);
}

} // namespace

ZORVANE_LANE_CLONES void RgbaToYuv420(const RgbaImage& image, const Yuv420Planes& out, PixelAlpha alpha)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const bool premultiplied = alpha == PixelAlpha::Premultiplied;
    uint8_t straight[2][kGroup * 4]; // a group that is not opaque, unpremultiplied
    for (int row = 0; row < image.height; row += 2) {
        const uint8_t* top = image.pixels.data() + row * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        uint8_t* y0 = out.y + static_cast<ptrdiff_t>(row) * out.yStride;
        uint8_t* y1 = y0 + out.yStride;
        uint8_t* u = out.u + static_cast<ptrdiff_t>(row / 2) * out.uStride;
        uint8_t* v = out.v + static_cast<ptrdiff_t>(row / 2) * out.vStride;
        for (int x = 0; x < image.width; x += kGroup) {
            const int count = std::min(kGroup, image.width - x);
            const uint8_t* a = top + x * 4;
            const uint8_t* b = bottom + x * 4;
            if (premultiplied && (count < kGroup || !Opaque(a, b))) {
                UnpremultiplyInto(a, straight[0], static_cast<size_t>(count));
                UnpremultiplyInto(b, straight[1], static_cast<size_t>(count));
                a = straight[0], b = straight[1];
            }
            if (count == kGroup) {
                Group(a, b, y0 + x, y1 + x, u + x / 2, v + x / 2);
                continue;
            }
            for (int i = 0; i < count; ++i) y0[x + i] = Luma(a + i * 4), y1[x + i] = Luma(b + i * 4);
            for (int i = 0; i < count; i += 2) Chroma(a + i * 4, b + i * 4, u + (x + i) / 2, v + (x + i) / 2);
        }
    }
}

} // namespace zorvane::platform
