/*
 * Tells image formats apart by comparing fixed signatures at fixed offsets, with a brand search
 * for HEIF. Each comparison checks the length first, so a short or empty input ends as Unknown.
 */
#include "platform/image/ImageFormat.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace zorvane::platform {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, size_t offset, std::string_view magic)
{
    return bytes.size() >= offset + magic.size() && std::memcmp(bytes.data() + offset, magic.data(), magic.size()) == 0;
}

// ISO base media files name their brands in the leading 'ftyp' box: the major brand, then compatible ones.
bool HasHeifBrand(std::span<const uint8_t> bytes)
{
    // Sixteen bytes cover the box size, type, major brand and minor version.
    if (!StartsWith(bytes, 4, "ftyp") || bytes.size() < 16) return false;
    const uint32_t boxSize =
        (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    // Stops at the end of the box, so later data is not taken for brands. A box size of 24 tests
    // offsets 8, 16 and 20; one below 12 tests none.
    const size_t end = std::min<size_t>(bytes.size(), boxSize);
    constexpr std::array<std::string_view, 10> kBrands{"heic", "heix", "hevc", "hevx", "heim",
                                                       "heis", "mif1", "msf1", "avif", "avis"};
    for (size_t offset = 8; offset + 4 <= end; offset += 4) {
        if (offset == 12) continue; // the minor version, not a brand
        for (std::string_view brand : kBrands)
            if (StartsWith(bytes, offset, brand)) return true;
    }
    return false;
}

} // namespace

ImageFormat DetectImageFormat(std::span<const uint8_t> bytes)
{
    if (StartsWith(bytes, 0, "\xFF\xD8\xFF")) return ImageFormat::Jpeg;
    if (StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return ImageFormat::Png;
    // RIFF also wraps other formats such as WAV, so the type after the four size bytes must match
    // too.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WEBP")) return ImageFormat::Webp;
    if (HasHeifBrand(bytes)) return ImageFormat::Heif;
    return ImageFormat::Unknown;
}

} // namespace zorvane::platform
