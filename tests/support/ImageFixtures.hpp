#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Photo fixtures written by the image libraries themselves, plus hand-made broken ones.
namespace zorvane::testing {

using Bytes = std::vector<uint8_t>;
using platform::RgbaImage;

// A smooth photo stand-in: red rises left to right, green top to bottom, blue fixed; with alpha,
// opacity rises left to right from 55 (never fully transparent, so encoders keep every colour).
[[nodiscard]] RgbaImage GradientImage(int width, int height, bool withAlpha = false);
// Mid grey with a red block in the top-left corner and a green one in the top-right.
[[nodiscard]] RgbaImage CornerMarkedImage(int width, int height, int blockSize);

// A TIFF-format EXIF block holding one Orientation tag; withPrefix puts JPEG's "Exif\0\0" first.
[[nodiscard]] Bytes ExifBlock(int orientation, bool bigEndian = false, bool withPrefix = true);

enum class JpegColour { Rgb, Grey, Cmyk };
struct JpegOptions {
    int quality = 95;
    JpegColour colour = JpegColour::Rgb; // Grey stores the red channel; Cmyk is Adobe-style inverted
    bool progressive = false;
    Bytes app1{}; // written as an APP1 segment when not empty (an EXIF block with its prefix)
};
[[nodiscard]] Bytes EncodeJpeg(const RgbaImage& image, const JpegOptions& options = {});

enum class PngChannels { Rgba, Rgb, Grey, GreyAlpha, Palette }; // grey kinds store the red channel
struct PngOptions {
    PngChannels channels = PngChannels::Rgba;
    int bitDepth = 8; // 16 stores each 8-bit value v as v * 257
    bool interlaced = false;
    Bytes exif{}; // an eXIf chunk (TIFF data, no prefix) when not empty
};
// Empty when the image does not fit the options (a palette of more than 256 colours).
[[nodiscard]] Bytes EncodePng(const RgbaImage& image, const PngOptions& options = {});

struct WebpOptions {
    bool lossless = false;
    bool alpha = false;
    Bytes exif{}; // an EXIF chunk (TIFF data, no prefix) in an extended container when not empty
};
[[nodiscard]] Bytes EncodeWebp(const RgbaImage& image, const WebpOptions& options = {});

enum class HeifCodec { Hevc, Av1 };
struct HeifOptions {
    HeifCodec codec = HeifCodec::Hevc;
    int orientation = 1; // written as irot/imir boxes, with the EXIF tag's meaning
    Bytes exif{};        // an Exif item when not empty
};
[[nodiscard]] bool HaveHeifEncoder(HeifCodec codec);
// No value when libheif has no encoder for the codec or encoding fails.
[[nodiscard]] std::optional<Bytes> EncodeHeif(const RgbaImage& image, const HeifOptions& options = {});

// A valid grey PNG stored interlaced, which a decoder cannot read row by row: checking it takes
// the whole picture's memory. Made without holding the picture.
[[nodiscard]] Bytes InterlacedGreyPng(int width, int height);

// Valid files whose headers are patched to declare width x height.
[[nodiscard]] Bytes JpegDeclaringSize(int width, int height);
[[nodiscard]] Bytes PngDeclaringSize(int width, int height);
[[nodiscard]] Bytes WebpDeclaringSize(int width, int height); // WebP allows at most 16384 a side
[[nodiscard]] std::optional<Bytes> HeifDeclaringSize(int width, int height);

// The first `keep` bytes.
[[nodiscard]] Bytes Truncated(const Bytes& bytes, size_t keep);

bool WriteBytes(const std::string& path, const Bytes& bytes);

} // namespace zorvane::testing
