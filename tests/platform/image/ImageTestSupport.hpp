#pragma once

#include "platform/raster/RgbaImage.hpp"
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace zorvane::testing {

inline std::array<int, 4> PixelAt(const platform::RgbaImage& image, int x, int y)
{
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct Difference {
    double mean = 0.0; // mean absolute difference over every channel of every pixel
    int max = 0;
};

inline Difference Compare(const platform::RgbaImage& a, const platform::RgbaImage& b)
{
    Difference d;
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return {255.0, 255};
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int delta = std::abs(int{a.pixels[i]} - int{b.pixels[i]});
        d.mean += delta;
        d.max = std::max(d.max, delta);
    }
    d.mean /= static_cast<double>(a.pixels.size());
    return d;
}

inline std::array<double, 4> MeanColour(const platform::RgbaImage& image)
{
    std::array<double, 4> sum{};
    for (size_t i = 0; i < image.pixels.size(); ++i) sum[i % 4] += image.pixels[i];
    const double count = static_cast<double>(image.pixels.size() / 4);
    for (double& s : sum) s /= count;
    return sum;
}

// Colour weighted by alpha (what filtering with straight alpha keeps), and the plain mean alpha.
inline std::array<double, 4> AlphaWeightedMean(const platform::RgbaImage& image)
{
    std::array<double, 4> sum{};
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const double alpha = image.pixels[i + 3];
        for (int c = 0; c < 3; ++c) sum[c] += alpha * image.pixels[i + c];
        sum[3] += alpha;
    }
    for (int c = 0; c < 3; ++c) sum[c] /= sum[3];
    sum[3] /= static_cast<double>(image.pixels.size() / 4);
    return sum;
}

// Writes the bytes into a fresh temp folder under a name with a misleading extension.
inline std::string WriteTempImage(const std::string& name, const Bytes& bytes)
{
    const std::string path = TempFolder("image_" + name) + "/" + name + ".txt";
    EXPECT_TRUE(WriteBytes(path, bytes)) << path;
    return path;
}

} // namespace zorvane::testing
