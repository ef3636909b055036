/*
 * Encodes RGBA pixels as an in-memory HEIF file through libheif, with an orientation and an
 * optional EXIF block. EncodeHeif checks for an encoder, copies the colours into a libheif image,
 * encodes it into a context, attaches the metadata and serialises the context through a callback.
 * Each libheif object is held by an owning pointer, so an early return releases what was already
 * acquired.
 */
#include "support/ImageFixtures.hpp"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace zorvane::testing {
namespace {

// One overload per libheif type lets a single deleter serve all the owning pointers.
struct HeifFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifFree>;

heif_compression_format Format(HeifCodec codec)
{
    return codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1;
}

void InitHeifOnce()
{
    // A function-local static is initialised once, even with several threads calling; the comma
    // expression runs heif_init and then yields true.
    [[maybe_unused]] static const bool initialised = (heif_init(nullptr), true);
}

// libheif's write callback: userdata is the Bytes object given to heif_context_write, and
// appending keeps the result right however many pieces the file comes in.
heif_error AppendBytes(heif_context*, const void* data, size_t size, void* userdata)
{
    auto* out = static_cast<Bytes*>(userdata);
    const auto* begin = static_cast<const uint8_t*>(data);
    out->insert(out->end(), begin, begin + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// The pixels as an opaque interleaved RGB heif_image.
HeifPtr<heif_image> RgbImage(const RgbaImage& image)
{
    heif_image* raw = nullptr;
    if (heif_image_create(image.width, image.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &raw).code !=
        heif_error_Ok)
        return nullptr;
    // Owned before the plane is added, so a failure there still releases the image.
    HeifPtr<heif_image> heif(raw);
    if (heif_image_add_plane(raw, heif_channel_interleaved, image.width, image.height, 8).code != heif_error_Ok)
        return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(raw, heif_channel_interleaved, &stride);
    // Copied pixel by pixel because the layouts differ: the source has 4 bytes per pixel, the
    // plane 3, and libheif may pad its rows. With width 5, a row holds 15 bytes of colour but the
    // next one starts at stride.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::memcpy(plane + static_cast<size_t>(y) * stride + x * 3,
                        &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4], 3);
    return heif;
}

} // namespace

bool HaveHeifEncoder(HeifCodec codec)
{
    InitHeifOnce();
    return heif_have_encoder_for_format(Format(codec)) != 0;
}

std::optional<Bytes> EncodeHeif(const RgbaImage& image, const HeifOptions& options)
{
    if (!HaveHeifEncoder(options.codec)) return std::nullopt;
    HeifPtr<heif_context> context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), Format(options.codec), &rawEncoder).code != heif_error_Ok)
        return std::nullopt;
    HeifPtr<heif_encoder> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), 92);
    heif_encoder_set_logging_level(encoder.get(), 0);
    HeifPtr<heif_image> pixels = RgbImage(image);
    HeifPtr<heif_encoding_options> encoding(heif_encoding_options_alloc());
    if (!pixels || !encoding) return std::nullopt;
    encoding->image_orientation = static_cast<heif_orientation>(options.orientation);
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_encode_image(context.get(), pixels.get(), encoder.get(), encoding.get(), &rawHandle).code !=
        heif_error_Ok)
        return std::nullopt;
    HeifPtr<heif_image_handle> handle(rawHandle);
    // The metadata belongs to one encoded image, so it needs the handle from the encode step and
    // must be added before the context is written.
    if (!options.exif.empty() && heif_context_add_exif_metadata(context.get(), handle.get(), options.exif.data(),
                                                                static_cast<int>(options.exif.size()))
                                         .code != heif_error_Ok)
        return std::nullopt;
    Bytes out;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = AppendBytes;
    if (heif_context_write(context.get(), &writer, &out).code != heif_error_Ok) return std::nullopt;
    return out;
}

} // namespace zorvane::testing
