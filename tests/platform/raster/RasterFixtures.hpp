/*
 * Builds small inputs for the raster tests and reads single pixels back from a frame. DrawOf makes
 * a command that covers a whole image but points into that image's own pixels, so the image must
 * outlive each draw that uses the command.
 */
#pragma once

#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/PremulImage.hpp"

#include <array>
#include <cstdint>

namespace zorvane::testing {

using Pixel = std::array<uint8_t, 4>;

// A texture whose quadrants are red, green (top right), blue (bottom left) and white, so
// a flip or a turn shows; opaque.
inline platform::PremulImage Quadrants(int width, int height)
{
    platform::PremulImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The halves round down, so an odd size has its extra column on the right and its
            // extra row at the bottom: width 5 gives 2 left and 3 right.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const Pixel p = !bottom ? (right ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255})
                                    : (right ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 255, 255});
            std::copy(p.begin(), p.end(), &image.pixels[(static_cast<size_t>(y) * width + x) * 4]);
        }
    return image;
}

inline platform::DrawCommand DrawOf(const platform::PremulImage& image, const platform::Affine& transform)
{
    platform::DrawCommand command;
    command.source = {image.pixels.data(), image.width, image.height};
    command.sourceWidth = image.width;
    command.sourceHeight = image.height;
    command.transform = transform;
    return command;
}

inline Pixel At(const platform::FrameBuffer& frame, int x, int y)
{
    // Nothing is checked here: x and y must lie inside the frame.
    const uint8_t* p = frame.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace zorvane::testing
