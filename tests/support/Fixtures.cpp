#include "support/Fixtures.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

namespace zorvane::testing {

bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& colour)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

std::string TempFolder(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("zorvane_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace zorvane::testing
