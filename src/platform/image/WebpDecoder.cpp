/*
 * Decodes a still WebP held in memory to RGBA8 with libwebp, writing straight into the result's
 * pixel vector. DecodeWebp reads the header first, so animations and sizes that CheckDeclaredSize
 * rejects are turned away before the pixels are allocated. Once the decode has succeeded,
 * WebpExifOrientation walks the container's chunks for the orientation. Failures reported by the
 * library get their wording from StatusText.
 */
#include "platform/image/WebpDecoder.hpp"

#include "platform/image/ExifOrientation.hpp"

#include <webp/decode.h>

#include <cstring>
#include <string>

namespace zorvane::platform {
namespace {

std::string StatusText(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "corrupt bitstream";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "the file is truncated";
    // Statuses without a wording of their own keep their number in the message.
    default: return "decoding failed (status " + std::to_string(static_cast<int>(status)) + ")";
    }
}

uint32_t ReadLittleEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// RIFF chunks after the 12-byte header: fourcc, little-endian size, payload padded to even.
int WebpExifOrientation(std::span<const uint8_t> bytes)
{
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint32_t size = ReadLittleEndian32(&bytes[offset + 4]);
        // The loop condition guarantees offset + 8 <= bytes.size(), so the subtraction cannot
        // wrap. A chunk that claims more than what is left ends the walk with 1, the upright
        // orientation.
        if (size > bytes.size() - offset - 8) return 1;
        if (std::memcmp(&bytes[offset], "EXIF", 4) == 0) return ReadExifOrientation(bytes.subspan(offset + 8, size));
        // A 5-byte payload advances 8 + 5 + 1 = 14 bytes, past the padding.
        offset += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return 1;
}

} // namespace

DecodeResult DecodeWebp(std::span<const uint8_t> bytes)
{
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return DecodeFailure("WebP", "library version mismatch");
    if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
        status != VP8_STATUS_OK)
        return DecodeFailure("WebP", StatusText(status));
    if (config.input.has_animation) return DecodeFailure("WebP", "animated images are not supported");
    if (std::string tooLarge = CheckDeclaredSize(config.input.width, config.input.height); !tooLarge.empty())
        return DecodeFailure("WebP", tooLarge);

    RgbaImage image{config.input.width, config.input.height, {}};
    const size_t stride = static_cast<size_t>(image.width) * 4;
    // The decoder gets a raw pointer into this vector, so it must not be resized again before
    // WebPDecode returns.
    image.pixels.resize(stride * image.height);
    config.options.use_threads = 1;
    config.output.colorspace = MODE_RGBA; // straight alpha; MODE_rgbA would premultiply
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.pixels.data();
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = image.pixels.size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    // Comes before the status check so that a failed decode releases its buffers too.
    WebPFreeDecBuffer(&config.output); // frees nothing of ours, only what the decoder may hold
    if (status != VP8_STATUS_OK) return DecodeFailure("WebP", StatusText(status));

    DecodeResult result;
    result.exifOrientation = WebpExifOrientation(bytes);
    // Taken from the header, not the pixels: a file that declares alpha counts as not opaque even
    // if every pixel is solid.
    result.opaque = !config.input.has_alpha;
    result.image = std::move(image);
    return result;
}

} // namespace zorvane::platform
