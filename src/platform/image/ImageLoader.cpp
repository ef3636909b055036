#include "platform/image/ImageLoader.hpp"

#include "platform/image/ExifOrientation.hpp"
#include "platform/image/HeifDecoder.hpp"
#include "platform/image/ImageFormat.hpp"
#include "platform/image/JpegDecoder.hpp"
#include "platform/image/PngDecoder.hpp"
#include "platform/image/Resample.hpp"
#include "platform/image/WebpDecoder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <webp/decode.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace zorvane::platform {
namespace {

constexpr off_t kMaxFileBytes = off_t{1} << 30; // no photo is this large; refuse before reading
constexpr size_t kHeadBytes = 256;              // enough for every format's signature and HEIF brands

class OpenFile {
public:
    // Non-blocking, so a FIFO with no writer fails the regular-file check instead of hanging
    // in open(); on a regular file the flag changes nothing.
    explicit OpenFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    [[nodiscard]] int Fd() const { return m_fd; }

private:
    int m_fd;
};

DecodeResult Failed(std::string why)
{
    DecodeResult result;
    result.error = std::move(why);
    return result;
}

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Appends up to `count` bytes from fd (read(2), not a mapping: a photo rewritten while mapped
// would raise SIGBUS); fewer only at the end of the file.
bool ReadInto(int fd, std::vector<uint8_t>& bytes, size_t count, std::string& error)
{
    size_t done = bytes.size();
    bytes.resize(done + count);
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = ErrnoText("cannot read");
            return false;
        }
        if (n == 0) break; // shrank since fstat: the decoder sees a truncated file
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
}

DecodeResult DecodeWhole(ImageFormat format, std::span<const uint8_t> bytes)
{
    switch (format) {
    case ImageFormat::Png: return DecodePng(bytes);
    case ImageFormat::Webp: return DecodeWebp(bytes);
    case ImageFormat::Heif: return DecodeHeif(bytes);
    case ImageFormat::Jpeg:
    case ImageFormat::Unknown: break;
    }
    return DecodeFailure("Image", "not a JPEG, PNG, WebP or HEIF file");
}

// Checks the open file and reads its head; an empty text, or why it is no photo.
std::string ReadHead(const OpenFile& file, struct stat& info, std::vector<uint8_t>& bytes)
{
    if (file.Fd() < 0) return ErrnoText("cannot open");
    if (::fstat(file.Fd(), &info) != 0) return ErrnoText("cannot stat");
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (info.st_size == 0) return "empty file";
    if (info.st_size > kMaxFileBytes) return "file larger than 1 GiB";
    std::string error;
    if (!ReadInto(file.Fd(), bytes, kHeadBytes, error)) return error;
    return {};
}

// Reads the head to learn the format; a JPEG is then decoded straight from the file, the
// others from the whole file in memory.
DecodeResult DecodeFile(const std::string& path, int maxSide)
{
    const OpenFile file(path);
    struct stat info {};
    std::vector<uint8_t> bytes;
    if (std::string problem = ReadHead(file, info, bytes); !problem.empty()) return Failed(std::move(problem));
    std::string error;
    const ImageFormat format = DetectImageFormat(bytes);
    if (format == ImageFormat::Jpeg) return DecodeJpegFile(file.Fd(), bytes, maxSide);
    if (format == ImageFormat::Unknown) return DecodeWhole(format, bytes);
    if (!ReadInto(file.Fd(), bytes, static_cast<size_t>(info.st_size) - bytes.size(), error)) return Failed(error);
    return DecodeWhole(format, bytes);
}

ImageLoadResult Finish(DecodeResult decoded, int maxSide)
{
    if (!decoded.image) return {std::nullopt, decoded.error};
    // Shrink before turning: the turn is cheaper on fewer pixels and keeps the longer side.
    RgbaImage image = FitWithin(std::move(*decoded.image), maxSide, decoded.opaque);
    if (decoded.exifOrientation != 1) image = ApplyExifOrientation(image, decoded.exifOrientation);
    return {std::move(image), {}};
}

ImageLoadResult Load(const std::string& path, int maxSide)
{
    if (path.empty()) return {std::nullopt, "empty path"};
    return Finish(DecodeFile(path, maxSide), maxSide);
}

} // namespace

std::string CheckImageFile(const std::string& path)
{
    if (path.empty()) return "empty path";
    const OpenFile file(path);
    struct stat info {};
    std::vector<uint8_t> bytes;
    if (std::string problem = ReadHead(file, info, bytes); !problem.empty()) return problem;
    if (DetectImageFormat(bytes) == ImageFormat::Unknown) return DecodeWhole(ImageFormat::Unknown, bytes).error;
    return {};
}

std::string CheckImageHeaders(const std::string& path, bool& lightDecode)
{
    lightDecode = false;
    try {
        if (path.empty()) return "empty path";
        const OpenFile file(path);
        struct stat info {};
        std::vector<uint8_t> bytes;
        if (std::string problem = ReadHead(file, info, bytes); !problem.empty()) return problem;
        const ImageFormat format = DetectImageFormat(bytes);
        if (format == ImageFormat::Unknown) return DecodeWhole(format, bytes).error;
        if (format == ImageFormat::Jpeg) return JpegHeaderProblem(file.Fd(), bytes, lightDecode);
        return {};
    } catch (const std::bad_alloc&) {
        return {}; // the decode gives the verdict
    }
}

ImageLoadResult LoadImageBytes(std::span<const uint8_t> bytes, int maxSide)
{
    try {
        if (bytes.empty()) return {std::nullopt, "empty image"};
        if (static_cast<off_t>(bytes.size()) > kMaxFileBytes) return {std::nullopt, "image larger than 1 GiB"};
        const ImageFormat format = DetectImageFormat(bytes);
        return Finish(format == ImageFormat::Jpeg ? DecodeJpeg(bytes, maxSide) : DecodeWhole(format, bytes), maxSide);
    } catch (const std::exception& e) {
        return {std::nullopt, std::string("loading failed: ") + e.what()};
    }
}

ImageSize ReadImageSize(std::span<const uint8_t> bytes)
{
    ImageSize size;
    const auto be32 = [&](size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png: {
        // The first chunk must be IHDR: its width and height open its data.
        static constexpr std::uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
        if (bytes.size() < 24 || !std::equal(kIhdr, kIhdr + 4, bytes.begin() + 12) || be32(16) > 0x7fffffffu ||
            be32(20) > 0x7fffffffu) {
            size.error = "PNG: no readable IHDR chunk";
            break;
        }
        size.width = static_cast<int>(be32(16));
        size.height = static_cast<int>(be32(20));
        break;
    }
    case ImageFormat::Jpeg: static_cast<void>(ReadJpegSize(bytes, size.width, size.height, size.error)); break;
    case ImageFormat::Webp:
        if (!WebPGetInfo(bytes.data(), bytes.size(), &size.width, &size.height))
            size.error = "WebP: no readable header";
        break;
    case ImageFormat::Heif:
    case ImageFormat::Unknown: size.error = "not a PNG, JPEG or WebP file"; break;
    }
    return size;
}

ImageLoadResult LoadImageFile(const std::string& path, int maxSide)
{
    try {
        ImageLoadResult result = Load(path, maxSide);
        // A decoder's own allocation failure is reported in its words.
        result.outOfMemory = !result.image && result.error.find("out of memory") != std::string::npos;
        return result;
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "out of memory", true};
    } catch (const std::exception& e) { // e.g. bad_alloc from a huge but allowed image
        return {std::nullopt, std::string("loading failed: ") + e.what()};
    }
}

} // namespace zorvane::platform
