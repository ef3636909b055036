/*
 * Decodes the primary image through libheif and repacks it as RGBA rows without padding. Control
 * runs from context to image handle, size check, decode and copy, and a failing stage returns at
 * once with its error text. The size check has to stay ahead of the decode, which is where the
 * pixel memory is spent. Each libheif object sits in an owning pointer, so early returns release
 * what was made so far.
 */
#include "platform/image/HeifDecoder.hpp"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

// One deleter serves four libheif types; overload resolution picks the matching release call.
struct HeifFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifFree>;

// Registers the codec plugins once; never deinitialised, as other users share the count.
void InitHeifOnce()
{
    [[maybe_unused]] static const bool initialised = (heif_init(nullptr), true);
}

// Divides colour by alpha, with a / 2 added to round to nearest: 64 at alpha 128 gives (16320 +
// 64) / 128 = 128. Alpha 0 is skipped as it would divide by zero. A colour above its alpha would
// exceed 255, so the result is capped.
void Unpremultiply(std::vector<uint8_t>& pixels)
{
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
    }
}

} // namespace

DecodeResult DecodeHeif(std::span<const uint8_t> bytes)
{
    InitHeifOnce();
    HeifPtr<heif_context> context(heif_context_alloc());
    if (!context) return DecodeFailure("HEIF", "out of memory");
    // The context keeps pointing into `bytes`, so the caller's buffer must stay unchanged until
    // this function returns.
    heif_error error = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (error.code != heif_error_Ok) return DecodeFailure("HEIF", error.message);
    heif_image_handle* rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    // Owned before the error is looked at, so both outcomes release it; a null pointer is left
    // alone.
    HeifPtr<heif_image_handle> handle(rawHandle);
    if (error.code != heif_error_Ok) return DecodeFailure("HEIF", error.message);
    // The size after the file's rotation, read from its boxes before anything is decoded.
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    // A negative size would turn into a huge unsigned number; clamped to 0 it is reported as empty
    // instead.
    if (std::string tooLarge = CheckDeclaredSize(std::max(width, 0), std::max(height, 0)); !tooLarge.empty())
        return DecodeFailure("HEIF", tooLarge);

    const bool hasAlpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    HeifPtr<heif_decoding_options> options(heif_decoding_options_alloc());
    if (!options) return DecodeFailure("HEIF", "out of memory");
    // The copy below counts on one byte per channel, so deeper images must be reduced here.
    options->convert_hdr_to_8bit = 1;
    heif_image* rawImage = nullptr;
    error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                              hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    HeifPtr<heif_image> decoded(rawImage);
    if (error.code != heif_error_Ok) return DecodeFailure("HEIF", error.message);

    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    // Sized from the decoded image, not the handle, because the loops below walk this plane.
    RgbaImage image{heif_image_get_width(decoded.get(), heif_channel_interleaved),
                    heif_image_get_height(decoded.get(), heif_channel_interleaved),
                    {}};
    if (!plane || image.width <= 0 || image.height <= 0) return DecodeFailure("HEIF", "decoded image has no pixels");
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // Rows may be padded, so each starts at a multiple of the stride, not of the width.
        const uint8_t* in = plane + static_cast<size_t>(y) * stride;
        uint8_t* out = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        if (hasAlpha) {
            std::memcpy(out, in, static_cast<size_t>(image.width) * 4);
            continue;
        }
        for (int x = 0; x < image.width; ++x, in += 3, out += 4) {
            std::memcpy(out, in, 3);
            out[3] = 255;
        }
    }
    if (hasAlpha && heif_image_handle_is_premultiplied_alpha(handle.get())) Unpremultiply(image.pixels);

    DecodeResult result;
    // Judged by the channel alone: an alpha channel filled with 255 still counts as not opaque.
    result.opaque = !hasAlpha;
    result.image = std::move(image);
    return result;
}

} // namespace zorvane::platform
