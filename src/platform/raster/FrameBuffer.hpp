#pragma once

#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
#include <vector>

namespace zorvane::platform {

// The frame being drawn: premultiplied RGBA8 (bytes R, G, B, A), rows top to bottom. Its
// storage is kept across frames; resizing to a size it has held before allocates nothing.
class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(int width, int height) { Resize(width, height); }

    void Resize(int width, int height);
    void Clear(ColorF colour);

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] IntRect Bounds() const { return {0, 0, m_width, m_height}; }
    [[nodiscard]] uint8_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width * 4; }
    [[nodiscard]] const uint8_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width * 4; }
    [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    // Straight alpha, as PNG files and encoders take it; `out` keeps its storage.
    void CopyTo(RgbaImage& out) const;
    [[nodiscard]] RgbaImage ToImage() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

// Premultiplied bytes of a straight colour, packed R | G << 8 | B << 16 | A << 24.
[[nodiscard]] uint32_t PackPremultiplied(ColorF colour);

} // namespace zorvane::platform
