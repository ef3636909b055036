#include "platform/image/ImageLoader.hpp"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zorvane::platform {
namespace {

constexpr uint64_t kMaxPixels = 100'000'000;

bool HasPngSignature(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    unsigned char header[8] = {};
    return std::fread(header, 1, sizeof header, file.get()) == sizeof header && png_sig_cmp(header, 0, 8) == 0;
}

ImageLoadResult DecodePng(const std::string& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {std::nullopt, png.message};
    if (static_cast<uint64_t>(png.width) * png.height > kMaxPixels) {
        png_image_free(&png);
        return {std::nullopt, "image declares more than 100 megapixels"};
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        std::string error = png.message;
        png_image_free(&png);
        return {std::nullopt, error};
    }
    return {std::move(image), {}};
}

} // namespace

RgbaImage FitWithin(RgbaImage image, int maxSide)
{
    const int longer = std::max(image.width, image.height);
    if (maxSide <= 0 || longer <= maxSide) return image;
    const double scale = static_cast<double>(maxSide) / longer;
    const int w = std::max(1, static_cast<int>(image.width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(image.height * scale + 0.5));
    RgbaImage out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        const int y0 = y * image.height / h;
        const int y1 = std::max(y0 + 1, (y + 1) * image.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * image.width / w;
            const int x1 = std::max(x0 + 1, (x + 1) * image.width / w);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += image.pixels[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out.pixels[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

ImageLoadResult LoadImageFile(const std::string& path, int maxSide)
{
    if (path.empty()) return {std::nullopt, "empty path"};
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {std::nullopt, std::string("cannot open: ") + std::strerror(errno)};
    file.reset();
    if (!HasPngSignature(path)) return {std::nullopt, "not an image this loader decodes"};
    ImageLoadResult result = DecodePng(path);
    if (result.image) result.image = FitWithin(std::move(*result.image), maxSide);
    return result;
}

} // namespace zorvane::platform
