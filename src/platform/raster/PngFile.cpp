/*
 * Encodes an image through libpng's simplified API into the stdio file that WriteWholeFile passes
 * to the callback, then joins both sources of error text into one message.
 */
#include "platform/raster/PngFile.hpp"

#include "platform/file/WholeFile.hpp"

#include <png.h>

namespace zorvane::platform {

bool WritePng(const RgbaImage& image, const std::string& path, std::string& error)
{
    // libpng gets only a bare pointer, so a pixel vector shorter than the dimensions claim would
    // be read past its end.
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
    std::string pngError;
    // Not png_image_write_to_file: on failure it removes the path, whatever was there before.
    const bool written = WriteWholeFile(
        path,
        [&](FILE* file) {
            // Row stride 0 means tightly packed rows, which the size check above has established.
            if (png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr)) return true;
            pngError = png.message;
            png_image_free(&png);
            return false;
        },
        error);
    if (!written) error = "PNG: " + error + (pngError.empty() ? "" : " (" + pngError + ")");
    return written;
}

} // namespace zorvane::platform
