/*
 * Converts 8-bit pixels between straight alpha, premultiplied alpha and Cairo's packed words, and
 * halves images. The conversions run over raw buffers whose sizes the caller vouches for;
 * Premultiply wraps one of them with an image of its own. CairoToStraight is two passes over the
 * same output buffer: unpack to premultiplied, then divide the alpha out.
 */
#include "platform/raster/PixelConvert.hpp"

#include <algorithm>
#include <cstring>

namespace zorvane::platform {

PremulImage Premultiply(const RgbaImage& image)
{
    PremulImage out{image.width, image.height, std::vector<uint8_t>(image.pixels.size())};
    PremultiplyInto(image.pixels.data(), out.pixels.data(), image.pixels.size() / 4);
    return out;
}

void PremultiplyInto(const uint8_t* straight, uint8_t* premultiplied, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount * 4; i += 4) {
        const unsigned a = straight[i + 3];
        // Adding 127 rounds to nearest: 201 at alpha 128 gives (25728 + 127) / 255 = 101, where
        // plain division would give 100.
        for (int c = 0; c < 3; ++c) premultiplied[i + c] = static_cast<uint8_t>((straight[i + c] * a + 127) / 255);
        premultiplied[i + 3] = static_cast<uint8_t>(a);
    }
}

void UnpremultiplyInto(const uint8_t* premultiplied, uint8_t* straight, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount * 4; i += 4) {
        const unsigned a = premultiplied[i + 3];
        // Alpha 0 would divide by zero and holds no recoverable colour, so it becomes all zeros;
        // at alpha 255 both forms are equal.
        if (a == 255 || a == 0) {
            std::memcpy(straight + i, premultiplied + i, 4);
            if (a == 0) straight[i] = straight[i + 1] = straight[i + 2] = 0;
            continue;
        }
        // 100 at alpha 128 comes back as 199, so a round trip can lose a step. A colour byte above
        // its alpha would exceed 255, hence the min.
        for (int c = 0; c < 3; ++c)
            straight[i + c] = static_cast<uint8_t>(std::min(255u, (premultiplied[i + c] * 255u + a / 2) / a));
        straight[i + 3] = static_cast<uint8_t>(a);
    }
}

bool IsOpaque(const uint8_t* rgba, size_t pixelCount)
{
    // Zero pixels count as opaque.
    for (size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

void CairoToPremultiplied(const uint8_t* cairo, int stride, int width, int height, uint8_t* out)
{
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed width * 4; the output has no such padding.
        const auto* row = cairo + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, out += 4) {
            uint32_t argb;
            std::memcpy(&argb, row + x * 4, 4);
            out[0] = static_cast<uint8_t>(argb >> 16);
            out[1] = static_cast<uint8_t>(argb >> 8);
            out[2] = static_cast<uint8_t>(argb);
            out[3] = static_cast<uint8_t>(argb >> 24);
        }
    }
}

void CairoToStraight(const uint8_t* cairo, int stride, int width, int height, uint8_t* out)
{
    CairoToPremultiplied(cairo, stride, width, height, out);
    UnpremultiplyInto(out, out, static_cast<size_t>(width) * height);
}

PremulImage Downsample2x(const uint8_t* pixels, int width, int height)
{
    PremulImage out{std::max(1, (width + 1) / 2), std::max(1, (height + 1) / 2), {}};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // An odd last row or column is paired with itself: at width 5, output column 2 reads texel
        // column 4 twice.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        const uint8_t* r0 = pixels + static_cast<size_t>(y0) * width * 4;
        const uint8_t* r1 = pixels + static_cast<size_t>(y1) * width * 4;
        uint8_t* o = out.pixels.data() + static_cast<size_t>(y) * out.width * 4;
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, width - 1) * 4, x1 = std::min(2 * x + 1, width - 1) * 4;
            for (int c = 0; c < 4; ++c)
                o[x * 4 + c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
        }
    }
    return out;
}

} // namespace zorvane::platform
