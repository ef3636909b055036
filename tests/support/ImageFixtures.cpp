/*
 * Turns small RGBA pictures into encoded files held in memory, and forges or damages such files
 * for tests that need bad input. Pixels are repacked into the sample layout the target format
 * wants, described in a plain job struct, and handed to a Try function that runs libjpeg or libpng
 * under setjmp; WebP goes through libwebp's one-call encoders. The C++ containers stay in the
 * calling function, so a longjmp skips no destructor. The DeclaringSize functions write false
 * dimensions into a header, and for PNG they also renew the checksum. Encoding failure is reported
 * as an empty result, not an exception.
 */
#include "support/ImageFixtures.hpp"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace zorvane::testing {
namespace {

// Most significant byte first, as PNG fields and HEIF boxes store numbers: 0x01020304 becomes 01
// 02 03 04. The caller provides four writable bytes at p.
void PutBigEndian32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Least significant byte first, the order of RIFF sizes: 36 becomes 24 00 00 00 in hex.
void PutLittleEndian32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// ---- JPEG: libjpeg's fatal errors longjmp back into TryCompress, which holds no C++ objects.

struct JpegErrors {
    // Must stay the first member: libjpeg only knows the address of pub, and OnJpegError casts
    // that address back to the whole struct to reach jump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return, so control leaves by the jump, and setjmp in
// TryCompress then yields 1.
[[noreturn]] void OnJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Borrowed pointers and plain numbers only. Whoever fills it keeps the sample and APP1 buffers
// alive until TryCompress has returned.
struct JpegJob {
    const uint8_t* samples; // rows of width * components
    int width, height, components, quality;
    J_COLOR_SPACE space;
    bool progressive;
    const uint8_t* app1;
    size_t app1Size;
};

// Expects cinfo->err to be set already. It never destroys cinfo, whether it succeeds or fails;
// that is left to EncodeJpeg.
bool TryCompress(jpeg_compress_struct* cinfo, JpegErrors* err, const JpegJob* job, unsigned char** out,
                 unsigned long* outSize)
{
    // Has to run before the first libjpeg call, since jpeg_create_compress can itself report a
    // fatal error and would otherwise jump to an unset buffer.
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, out, outSize);
    cinfo->image_width = static_cast<JDIMENSION>(job->width);
    cinfo->image_height = static_cast<JDIMENSION>(job->height);
    cinfo->input_components = job->components;
    cinfo->in_color_space = job->space;
    // Reads in_color_space to choose the stored colour space and the component setup, so it
    // follows that assignment. It also resets quality and scan settings, so the two calls below
    // must come after it.
    jpeg_set_defaults(cinfo);
    // TRUE keeps the quantisation values within the 8-bit range that baseline JPEG allows.
    jpeg_set_quality(cinfo, job->quality, TRUE);
    if (job->progressive) jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    // Extra markers are accepted only between the start of compression and the first scanline. A
    // segment holds at most 65533 bytes of data; more than that ends in the error handler.
    if (job->app1Size > 0) jpeg_write_marker(cinfo, JPEG_APP0 + 1, job->app1, static_cast<unsigned>(job->app1Size));
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (cinfo->next_scanline < cinfo->image_height) {
        // For a 16 pixel wide RGB picture, scanline 2 starts at 2 * 16 * 3 = 96. The cast is
        // needed because JSAMPROW is not const, though the compressor only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(job->samples +
                                            static_cast<size_t>(cinfo->next_scanline) * job->width * job->components);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    // Flushes the last data and stores the final buffer and length through out and outSize, so the
    // caller reads them only after a true result.
    jpeg_finish_compress(cinfo);
    return true;
}

// ---- PNG: libpng longjmps to png_jmpbuf on error, again only into a function without C++ objects.

struct PngJob {
    // One pointer per picture line. Several may point at the same memory, as InterlacedGreyPng
    // does.
    png_bytepp rows;
    int width, height, colourType, bitDepth, interlace;
    const png_color* palette;
    // A size of 0, here and for the two below, leaves the matching chunk out of the file.
    int paletteSize;
    // One alpha value per palette entry, in palette order.
    const png_byte* trns;
    int trnsSize;
    const png_byte* exif;
    int exifSize;
};

// libpng calls this for each piece of output; the io pointer is the vector that TryWritePng
// registered.
void AppendPngBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Needs both structs created and leaves destroying them to the caller. After a false result, out
// may hold the beginning of a file.
bool TryWritePng(png_structp png, png_infop info, const PngJob* job, Bytes* out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendPngBytes, nullptr);
    // Comes first because libpng checks the palette and transparency against the colour type set
    // here. A bad combination, such as a palette at 16 bits, raises an error and so gives false.
    png_set_IHDR(png, info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height), job->bitDepth,
                 job->colourType, job->interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job->paletteSize > 0) png_set_PLTE(png, info, job->palette, job->paletteSize);
    if (job->trnsSize > 0) png_set_tRNS(png, info, job->trns, job->trnsSize, nullptr);
    if (job->exifSize > 0)
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(job->exifSize), const_cast<png_bytep>(job->exif));
    // Writes the header chunks that precede the pixel data, so palette and transparency must be
    // set by now.
    png_write_info(png, info);
    png_write_image(png, job->rows); // handles the interlace passes itself
    png_write_end(png, info);
    return true;
}

// The return after the switch is reached only by a value outside the enumerators.
int PngColourType(PngChannels channels)
{
    switch (channels) {
    case PngChannels::Rgba: return PNG_COLOR_TYPE_RGBA;
    case PngChannels::Rgb: return PNG_COLOR_TYPE_RGB;
    case PngChannels::Grey: return PNG_COLOR_TYPE_GRAY;
    case PngChannels::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngChannels::Palette: return PNG_COLOR_TYPE_PALETTE;
    }
    return PNG_COLOR_TYPE_RGBA;
}

// The samples of one pixel in the PNG's channel layout (palette: its index, filled in later).
void PngSamples(const uint8_t* rgba, PngChannels channels, std::vector<uint8_t>& out)
{
    switch (channels) {
    case PngChannels::Rgba: out.insert(out.end(), rgba, rgba + 4); break;
    // Alpha is dropped, not blended, so a translucent pixel keeps its full colour. The grey case
    // below does the same.
    case PngChannels::Rgb: out.insert(out.end(), rgba, rgba + 3); break;
    case PngChannels::Grey: out.push_back(rgba[0]); break;
    case PngChannels::GreyAlpha: out.insert(out.end(), {rgba[0], rgba[3]}); break;
    case PngChannels::Palette: break;
    }
}

// The reflected CRC-32 that PNG uses, one bit at a time: the register starts as all ones and is
// inverted at the end, so empty input gives 0.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The size field counts the data without padding: 5 bytes of data give a field of 5 and 8 + 5 + 1
// = 14 bytes in all. The outer RIFF size is not touched, so callers write it once all chunks are
// in. data must not point into out, which may reallocate.
void AppendRiffChunk(Bytes& out, const char* fourcc, const uint8_t* data, size_t size)
{
    const size_t at = out.size();
    out.resize(at + 8);
    std::memcpy(&out[at], fourcc, 4);
    PutLittleEndian32(&out[at + 4], static_cast<uint32_t>(size));
    out.insert(out.end(), data, data + size);
    if (size & 1) out.push_back(0);
}

// Rewraps a simple WebP (one VP8 or VP8L chunk) or extends a VP8X one, then appends an EXIF chunk.
Bytes WithWebpExif(const Bytes& webp, int width, int height, bool alpha, const Bytes& exif)
{
    // Skips the 12-byte RIFF header, so body begins with the first chunk's four-letter name. The
    // input must be a complete encoder result, as nothing here checks its length.
    Bytes body(webp.begin() + 12, webp.end());
    Bytes out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    if (std::memcmp(body.data(), "VP8X", 4) == 0) {
        // Index 8 is the first payload byte, after a 4-byte name and a 4-byte size. The flags
        // already set there, such as alpha, are kept.
        body[8] |= 0x08; // the EXIF flag
        out.insert(out.end(), body.begin(), body.end());
    } else {
        // Layout: one flag byte, three reserved zeros, then width - 1 and height - 1 in 24 bits
        // each. 0x08 announces EXIF and 0x10 alpha.
        uint8_t vp8x[10] = {static_cast<uint8_t>(0x08 | (alpha ? 0x10 : 0))};
        for (int i = 0; i < 3; ++i) {
            // A width of 300 is stored as 299 = 0x12B, so bytes 4 to 6 become 2B 01 00.
            vp8x[4 + i] = static_cast<uint8_t>((width - 1) >> (8 * i));
            vp8x[7 + i] = static_cast<uint8_t>((height - 1) >> (8 * i));
        }
        AppendRiffChunk(out, "VP8X", vp8x, sizeof vp8x);
        out.insert(out.end(), body.begin(), body.end());
    }
    AppendRiffChunk(out, "EXIF", exif.data(), exif.size());
    // The RIFF size leaves out its own field and the four letters before it, hence the 8. It is
    // written last, when the length is final.
    PutLittleEndian32(&out[4], static_cast<uint32_t>(out.size() - 8));
    return out;
}

} // namespace

RgbaImage GradientImage(int width, int height, bool withAlpha)
{
    RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            // At width 16, column 5 gets 5 * 255 / 15 = 85, and the last column exactly 255. A
            // side of one pixel takes 128, which avoids dividing by zero.
            p[0] = static_cast<uint8_t>(width > 1 ? x * 255 / (width - 1) : 128);
            p[1] = static_cast<uint8_t>(height > 1 ? y * 255 / (height - 1) : 128);
            p[2] = 96;
            // At width 16, column 5 gets 55 + 5 * 200 / 15 = 121. A picture one pixel wide is
            // opaque even with alpha asked for.
            p[3] = static_cast<uint8_t>(withAlpha && width > 1 ? 55 + x * 200 / (width - 1) : 255);
        }
    return image;
}

// Two different marks on neighbouring corners land differently under each of the eight EXIF
// orientations, so a test can tell a rotation from a mirroring.
RgbaImage CornerMarkedImage(int width, int height, int blockSize)
{
    RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            const bool top = y < blockSize;
            const uint8_t rgba[4] = {128, 128, 128, 255};
            std::memcpy(p, rgba, 4);
            if (top && x < blockSize) p[0] = 255, p[1] = 0, p[2] = 0;
            // Written after red, so green wins where the blocks overlap: with width 10 and blocks
            // of 6, columns 4 and 5 are green.
            if (top && x >= width - blockSize) p[0] = 0, p[1] = 255, p[2] = 0;
        }
    return image;
}

Bytes ExifBlock(int orientation, bool bigEndian, bool withPrefix)
{
    // The value is not checked, so a test can ask for an orientation outside 1 to 8. Only the low
    // byte is kept.
    const auto v = static_cast<uint8_t>(orientation);
    // An 8-byte header pointing at offset 8, an entry count of 1, one 12-byte entry (tag 0x0112,
    // type SHORT, count 1, value) and a zero offset for no next directory: 26 bytes. A SHORT fills
    // the first two bytes of its 4-byte value field, so v comes second in big-endian order and
    // first in little-endian.
    const Bytes tiff =
        bigEndian ? Bytes{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, v, 0, 0, 0, 0, 0, 0}
                  : Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, v, 0, 0, 0, 0, 0, 0, 0};
    Bytes block = withPrefix ? Bytes{'E', 'x', 'i', 'f', 0, 0} : Bytes{};
    for (uint8_t b : tiff) block.push_back(b); // not insert: GCC 12 warns falsely (-Wstringop-overread)
    return block;
}

Bytes EncodeJpeg(const RgbaImage& image, const JpegOptions& options)
{
    const int components = options.colour == JpegColour::Rgb ? 3 : options.colour == JpegColour::Grey ? 1 : 4;
    std::vector<uint8_t> samples;
    samples.reserve(static_cast<size_t>(image.width) * image.height * components);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const uint8_t* p = &image.pixels[i];
        // For CMYK the RGB bytes go in unchanged: in inverted form, red is the stored value for
        // cyan, green for magenta and blue for yellow. Alpha is ignored in all three kinds.
        if (options.colour == JpegColour::Grey) samples.push_back(p[0]);
        else samples.insert(samples.end(), p, p + 3);
        if (options.colour == JpegColour::Cmyk) samples.push_back(255); // inverted: no black ink
    }
    const J_COLOR_SPACE space = options.colour == JpegColour::Rgb    ? JCS_RGB
                                : options.colour == JpegColour::Grey ? JCS_GRAYSCALE
                                                                     : JCS_CMYK;
    const JpegJob job{samples.data(), image.width,         image.height,        components,         options.quality,
                      space,          options.progressive, options.app1.data(), options.app1.size()};
    // Zeroed, so jpeg_destroy_compress finds no memory manager to release if creation fails at its
    // start.
    jpeg_compress_struct cinfo{};
    JpegErrors err{};
    cinfo.err = jpeg_std_error(&err.pub);
    // Must follow jpeg_std_error, which fills in all handlers, including a default error_exit that
    // ends the process.
    err.pub.error_exit = OnJpegError;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = TryCompress(&cinfo, &err, &job, &out, &outSize);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes = ok ? Bytes(out, out + outSize) : Bytes{};
    std::free(out); // jpeg_mem_dest allocates with malloc
    return bytes;
}

Bytes EncodePng(const RgbaImage& image, const PngOptions& options)
{
    std::vector<uint8_t> samples;
    std::vector<png_color> palette;
    std::vector<png_byte> trns;
    std::map<uint32_t, uint8_t> indexOf;
    // Palette indices are given out in order of first appearance, and palette and trns grow
    // together so that one index fits both.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const uint8_t* p = &image.pixels[i];
        if (options.channels != PngChannels::Palette) {
            PngSamples(p, options.channels, samples);
            continue;
        }
        // Alpha is part of the key, so one colour at two opacities takes two entries. Opaque red
        // becomes 0xFF0000FF.
        const uint32_t key = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        if (!indexOf.count(key)) {
            // Tested before adding: 256 colours still fit, with indices 0 to 255, and the 257th
            // gives up with an empty result.
            if (palette.size() == 256) return {};
            indexOf[key] = static_cast<uint8_t>(palette.size());
            palette.push_back({p[0], p[1], p[2]});
            trns.push_back(p[3]);
        }
        samples.push_back(indexOf[key]);
    }
    if (options.bitDepth == 16) {
        std::vector<uint8_t> wide;
        // 0x80 becomes 0x8080, which is 128 * 257 = 32896, so 255 maps to the full 65535.
        for (uint8_t v : samples) wide.insert(wide.end(), {v, v}); // big-endian v * 257
        samples.swap(wide);
    }
    // Taken from the finished samples, so it holds for any layout and depth: 16 x 16 RGBA gives
    // 1024 / 16 = 64 bytes, or 128 at 16 bits. The height must be at least 1.
    const size_t rowBytes = samples.size() / image.height;
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = &samples[y * rowBytes];
    // A fully opaque palette gets no tRNS chunk. For the other layouts trns is empty, so this is
    // false.
    const bool anyTranslucent = std::any_of(trns.begin(), trns.end(), [](png_byte a) { return a != 255; });
    const PngJob job{rows.data(),         image.width,
                     image.height,        PngColourType(options.channels),
                     options.bitDepth,    options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     palette.data(),      static_cast<int>(palette.size()),
                     trns.data(),         anyTranslucent ? static_cast<int>(trns.size()) : 0,
                     options.exif.data(), static_cast<int>(options.exif.size())};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Bytes out;
    // The test of info also covers a failed png, because info is then null.
    // png_destroy_write_struct accepts null structs.
    const bool ok = info && TryWritePng(png, info, &job, &out);
    png_destroy_write_struct(&png, &info);
    return ok ? out : Bytes{};
}

Bytes EncodeWebp(const RgbaImage& image, const WebpOptions& options)
{
    uint8_t* out = nullptr;
    size_t size = 0;
    const int w = image.width;
    const int h = image.height;
    if (options.alpha) {
        const uint8_t* rgba = image.pixels.data();
        // The argument after the height is the row stride in bytes, 4 per pixel here and 3 in the
        // branch without alpha.
        size = options.lossless ? WebPEncodeLosslessRGBA(rgba, w, h, w * 4, &out)
                                : WebPEncodeRGBA(rgba, w, h, w * 4, 95.0f, &out);
    } else {
        std::vector<uint8_t> rgb;
        for (size_t i = 0; i < image.pixels.size(); i += 4)
            rgb.insert(rgb.end(), &image.pixels[i], &image.pixels[i] + 3);
        size = options.lossless ? WebPEncodeLosslessRGB(rgb.data(), w, h, w * 3, &out)
                                : WebPEncodeRGB(rgb.data(), w, h, w * 3, 95.0f, &out);
    }
    // The encoders return 0 on failure. The bytes are copied because the buffer belongs to libwebp
    // and goes back through WebPFree.
    Bytes bytes = size > 0 ? Bytes(out, out + size) : Bytes{};
    WebPFree(out);
    // The one-call encoders take no metadata, so EXIF is added by rebuilding the container around
    // the finished picture.
    if (!bytes.empty() && !options.exif.empty()) bytes = WithWebpExif(bytes, w, h, options.alpha, options.exif);
    return bytes;
}

// Only the frame header changes; the compressed data still describes 16 x 16 pixels. If encoding
// fails, the search finds nothing and the empty result is returned.
Bytes JpegDeclaringSize(int width, int height)
{
    Bytes bytes = EncodeJpeg(GradientImage(16, 16));
    // SOF0: FF C0, length, precision, then height and width, both big-endian.
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // 30000 is 0x7530 and is stored as 75 30. The fields have 16 bits, so only values up
            // to 65535 are declared as given.
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    return bytes;
}

Bytes InterlacedGreyPng(int width, int height)
{
    std::vector<png_byte> row(static_cast<size_t>(width), 128);
    // Memory stays near width bytes plus one pointer per line. Sharing works because libpng copies
    // a row into its own buffer before picking out the pixels of an interlace pass.
    std::vector<png_bytep> rows(static_cast<size_t>(height), row.data()); // one row, shared
    const PngJob job{rows.data(), width,   height, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_ADAM7, nullptr, 0, nullptr,
                     0,           nullptr, 0};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Bytes out;
    const bool ok = info && TryWritePng(png, info, &job, &out);
    png_destroy_write_struct(&png, &info);
    return ok ? out : Bytes{};
}

Bytes PngDeclaringSize(int width, int height)
{
    Bytes bytes = EncodePng(GradientImage(16, 16));
    // IHDR follows the signature: length, "IHDR", width, height, ..., then its CRC over type and data.
    PutBigEndian32(&bytes[16], static_cast<uint32_t>(width));
    // The signature takes bytes 0 to 7, the length 8 to 11 and the type 12 to 15, which puts width
    // at 16, height at 20 and the CRC at 29.
    PutBigEndian32(&bytes[20], static_cast<uint32_t>(height));
    // Comes after both patches, since it covers them: 4 type bytes plus 13 data bytes make 17.
    // With a stale CRC, a decoder would reject the chunk before looking at the size.
    PutBigEndian32(&bytes[29], Crc32(&bytes[12], 17));
    return bytes;
}

Bytes WebpDeclaringSize(int width, int height)
{
    // A lossless header alone: signature 0x2F, then 14-bit width-1 and height-1, alpha bit, version.
    const uint32_t bits = static_cast<uint32_t>(width - 1) | (static_cast<uint32_t>(height - 1) << 14);
    const uint8_t header[5] = {0x2F, static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                               static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    Bytes out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    // Eleven zero bytes follow the five header bytes; no picture is encoded. The file is 12 + 8 +
    // 16 = 36 bytes, so its RIFF size is 28.
    const uint8_t payload[16] = {header[0], header[1], header[2], header[3], header[4]};
    AppendRiffChunk(out, "VP8L", payload, sizeof payload);
    PutLittleEndian32(&out[4], static_cast<uint32_t>(out.size() - 8));
    return out;
}

// Passes on the missing value when EncodeHeif gives none, so a caller can tell that from a
// finished file.
std::optional<Bytes> HeifDeclaringSize(int width, int height)
{
    std::optional<Bytes> bytes = EncodeHeif(GradientImage(64, 64));
    if (!bytes) return std::nullopt;
    // Each 'ispe' box: size, "ispe", version and flags, then width and height.
    for (size_t i = 4; i + 16 <= bytes->size(); ++i)
        if (std::memcmp(&(*bytes)[i], "ispe", 4) == 0) {
            // Counted from the box name: 4 bytes of name and 4 of version and flags come first.
            // The loop goes on after a match, because a file can hold several such boxes. No
            // checksum needs renewing.
            PutBigEndian32(&(*bytes)[i + 8], static_cast<uint32_t>(width));
            PutBigEndian32(&(*bytes)[i + 12], static_cast<uint32_t>(height));
        }
    return bytes;
}

Bytes Truncated(const Bytes& bytes, size_t keep)
{
    // Clamped first, because an iterator past the end would be undefined; a keep beyond the size
    // returns the whole input.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(keep, bytes.size())));
}

bool WriteBytes(const std::string& path, const Bytes& bytes)
{
    // Replaces an existing file. If opening fails, the stream is already in a failed state, write
    // does nothing and the result is false.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace zorvane::testing
