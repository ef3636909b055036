/*
 * Reads the orientation value from an EXIF block with libexif, and turns an image by copying each
 * pixel once to its upright place. The reader answers 1 for input it cannot use and the turn
 * returns a plain copy for 1, so one result can feed the other unchecked.
 */
#include "platform/image/ExifOrientation.hpp"

#include <libexif/exif-data.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace zorvane::platform {
namespace {

struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

constexpr unsigned char kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};

} // namespace

int ReadExifOrientation(std::span<const uint8_t> exif)
{
    // libexif finds the TIFF header only behind the prefix (or inside a whole JPEG).
    std::vector<uint8_t> prefixed;
    // The length test comes first, so memcmp never reads past a short or empty span. `prefixed` is
    // declared outside this block because `exif` points into it until the load below.
    if (exif.size() < sizeof kExifPrefix || std::memcmp(exif.data(), kExifPrefix, sizeof kExifPrefix) != 0) {
        prefixed.assign(std::begin(kExifPrefix), std::end(kExifPrefix));
        prefixed.insert(prefixed.end(), exif.begin(), exif.end());
        exif = prefixed;
    }
    std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (!data) return 1;
    // Repairing the block to the standard would only add tags we never read.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), exif.data(), static_cast<unsigned int>(exif.size()));
    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // A SHORT takes two bytes, so these tests keep exif_get_short inside the entry's data. A tag
    // stored as another type counts as absent.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) return 1;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

RgbaImage ApplyExifOrientation(const RgbaImage& stored, int orientation)
{
    if (orientation < 2 || orientation > 8) return stored;
    const ptrdiff_t w = stored.width;
    const ptrdiff_t h = stored.height;
    // The stored pixel that upright pixel (x, y) shows, as an index; it is affine in x and y.
    const auto source = [&](ptrdiff_t x, ptrdiff_t y) -> ptrdiff_t {
        switch (orientation) {
        case 2: return y * w + (w - 1 - x);
        case 3: return (h - 1 - y) * w + (w - 1 - x);
        case 4: return (h - 1 - y) * w + x;
        case 5: return x * w + y;
        case 6: return (h - 1 - x) * w + y;
        case 7: return (h - 1 - x) * w + (w - 1 - y);
        default: return x * w + (w - 1 - y); // 8
        }
    };
    // Because the index is affine, three samples describe the whole walk. For orientation 6 on a
    // 3x2 image, origin is 3, stepX -3 and stepY 1, so the 2x3 result takes indexes 3, 0, then 4,
    // 1, then 5, 2. On a one-pixel side a sample can lie outside the image, but it only yields a
    // step and is not read.
    const ptrdiff_t origin = source(0, 0);
    const ptrdiff_t stepX = source(1, 0) - origin;
    const ptrdiff_t stepY = source(0, 1) - origin;
    const bool swaps = orientation >= 5;
    RgbaImage upright{swaps ? stored.height : stored.width, swaps ? stored.width : stored.height,
                      std::vector<uint8_t>(stored.pixels.size())};
    const uint8_t* src = stored.pixels.data();
    uint8_t* out = upright.pixels.data();
    for (int y = 0; y < upright.height; ++y) {
        ptrdiff_t index = origin + y * stepY;
        for (int x = 0; x < upright.width; ++x, index += stepX, out += 4) std::memcpy(out, src + index * 4, 4);
    }
    return upright;
}

} // namespace zorvane::platform
