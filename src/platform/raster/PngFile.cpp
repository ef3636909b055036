#include "platform/raster/PngFile.hpp"

#include <png.h>

namespace zorvane::platform {

bool WritePng(const RgbaImage& image, const std::string& path, std::string& error)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "PNG: cannot write " + path + ": the image is empty or its size does not match its pixels";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = "PNG: cannot write " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace zorvane::platform
