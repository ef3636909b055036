#include "platform/image/PngDecoder.hpp"

#include "platform/image/ExifOrientation.hpp"

#include <png.h>

#include <cstring>

namespace zorvane::platform {
namespace {

// libpng's simplified API keeps its setjmp/longjmp inside libpng and reports failure by return
// value, so no error ever unwinds through this C++ code.
class PngReader {
public:
    PngReader()
    {
        std::memset(&m_png, 0, sizeof m_png);
        m_png.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&m_png); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image& Image() { return m_png; }
    [[nodiscard]] DecodeResult Failure() const { return DecodeFailure("PNG", m_png.message); }

private:
    png_image m_png;
};

uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The simplified API skips ancillary chunks, so walk them for eXIf (before IDAT, or after it).
int PngExifOrientation(std::span<const uint8_t> bytes)
{
    size_t offset = 8;
    while (offset + 12 <= bytes.size()) {
        const uint32_t length = ReadBigEndian32(&bytes[offset]);
        const uint8_t* type = &bytes[offset + 4];
        if (length > bytes.size() - offset - 12) return 1;
        if (std::memcmp(type, "eXIf", 4) == 0) return ReadExifOrientation(bytes.subspan(offset + 8, length));
        if (std::memcmp(type, "IEND", 4) == 0) return 1;
        offset += 12 + static_cast<size_t>(length);
    }
    return 1;
}

} // namespace

DecodeResult DecodePng(std::span<const uint8_t> bytes)
{
    PngReader reader;
    png_image& png = reader.Image();
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return reader.Failure();
    if (std::string tooLarge = CheckDeclaredSize(png.width, png.height); !tooLarge.empty())
        return DecodeFailure("PNG", tooLarge);

    const bool opaque = (png.format & PNG_FORMAT_FLAG_ALPHA) == 0; // tRNS counts as alpha here
    png.format = PNG_FORMAT_RGBA;
    // Without gAMA or sRGB, libpng would take 16-bit samples as linear light; phones write sRGB.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    RgbaImage image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return reader.Failure();

    DecodeResult result;
    result.exifOrientation = PngExifOrientation(bytes);
    result.opaque = opaque;
    result.image = std::move(image);
    return result;
}

} // namespace zorvane::platform
