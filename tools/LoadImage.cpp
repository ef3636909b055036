// Loads one photo the way the gallery does and prints its size: the whole-process subject of
// bench/image-load.sh. With -o it also writes the result as a PNG, to look at.
#include "platform/image/ImageLoader.hpp"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO [MAX_SIDE (1080)] [-o OUT.png]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    int maxSide = 1080;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) out = argv[++i];
        else maxSide = std::atoi(arg.c_str());
    }
    const zorvane::platform::ImageLoadResult result = zorvane::platform::LoadImageFile(path, maxSide);
    if (!result.image) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), result.error.c_str());
        return 1;
    }
    std::printf("%dx%d\n", result.image->width, result.image->height);
    if (out.empty()) return 0;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(result.image->width);
    png.height = static_cast<png_uint_32>(result.image->height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, out.c_str(), 0, result.image->pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), png.message);
        return 1;
    }
    return 0;
}
