/*
 * Holds the frame's pixels and converts at its borders: straight colours are premultiplied on the
 * way in, and images are turned back to straight alpha on the way out.
 */
#include "platform/raster/FrameBuffer.hpp"

#include "platform/raster/PixelConvert.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvane::platform {

uint32_t PackPremultiplied(ColorF colour)
{
    const auto unit = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }; // not-a-number as 0
    const float a = unit(colour.a);
    // Colour is scaled by alpha before rounding: red 1 at alpha 0.5 gives 127.5, stored as 128.
    const auto byte = [&](float c) { return static_cast<uint32_t>(std::lround(unit(c) * a * 255.0f)); };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 |
           static_cast<uint32_t>(std::lround(a * 255.0f)) << 24;
}

void FrameBuffer::Resize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    // Existing bytes are not rearranged for the new width, so the frame needs clearing or
    // redrawing after a size change.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
}

void FrameBuffer::Clear(ColorF colour)
{
    const uint32_t packed = PackPremultiplied(colour);
    for (size_t i = 0; i < m_pixels.size(); i += 4) std::memcpy(&m_pixels[i], &packed, 4);
}

void FrameBuffer::CopyTo(RgbaImage& out) const
{
    out.width = m_width;
    out.height = m_height;
    out.pixels.resize(m_pixels.size());
    UnpremultiplyInto(m_pixels.data(), out.pixels.data(), m_pixels.size() / 4);
}

RgbaImage FrameBuffer::ToImage() const
{
    RgbaImage image;
    CopyTo(image);
    return image;
}

} // namespace zorvane::platform
