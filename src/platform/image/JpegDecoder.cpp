#include "platform/image/JpegDecoder.hpp"

#include "platform/image/ExifOrientation.hpp"
#include "platform/image/JpegSource.hpp"
#include "platform/image/Resample.hpp"
#include "platform/image/StreamingResize.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jerror.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace zorvane::platform {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It longjmps back
// into one of the Try* steps below; those hold no C++ objects, so no destructor is ever skipped.
struct JpegErrorManager {
    jpeg_error_mgr pub; // first: libjpeg hands back this address as cinfo->err
    std::jmp_buf jump;
    bool dataShort;    // the scans needed more data than the file holds (libjpeg pads with grey)
    bool tooManyScans; // stopped by the scan limit; message says so
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// As libjpeg-turbo's own tools do: a progressive file may split its data into very many scans,
// each costing a pass over the whole image, so one small file could take minutes.
constexpr int kMaxJpegScans = 1000;

void OnJpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor) return;
    const int scan = reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number;
    if (scan <= kMaxJpegScans) return;
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "has more than %d scans, refused as too slow to decode",
                  kMaxJpegScans);
    err->tooManyScans = true;
    std::longjmp(err->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) return; // traces
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (cinfo->err->msg_code == JWRN_HIT_MARKER || cinfo->err->msg_code == JWRN_JPEG_EOF) err->dataShort = true;
    ++cinfo->err->num_warnings;
}

// libjpeg gives CMYK as stored; files with an Adobe marker (as Photoshop writes them) store it inverted.
void CmykToRgba(uint8_t* pixels, size_t count, bool inverted)
{
    for (uint8_t* p = pixels; p < pixels + count * 4; p += 4) {
        // How much light each ink lets through.
        const unsigned passK = inverted ? p[3] : 255u - p[3];
        for (size_t c = 0; c < 3; ++c) {
            const unsigned pass = inverted ? p[c] : 255u - p[c];
            p[c] = static_cast<uint8_t>((pass * passK + 127) / 255);
        }
        p[3] = 255;
    }
}

bool TryReadHeader(jpeg_decompress_struct* cinfo, JpegErrorManager* err, JpegSource* source,
                   jpeg_progress_mgr* progress)
{
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo); // clears everything but the error manager
    cinfo->src = &source->pub;
    cinfo->progress = progress;
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool TryStart(jpeg_decompress_struct* cinfo, JpegErrorManager* err)
{
    if (setjmp(err->jump)) return false;
    jpeg_start_decompress(cinfo);
    return true;
}

// Scan lines into one whole image.
bool TryReadRows(jpeg_decompress_struct* cinfo, JpegErrorManager* err, uint8_t* pixels, bool cmyk)
{
    if (setjmp(err->jump)) return false;
    const size_t stride = static_cast<size_t>(cinfo->output_width) * 4;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = pixels + cinfo->output_scanline * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
        if (cmyk) CmykToRgba(row, cinfo->output_width, cinfo->saw_Adobe_marker);
    }
    return true;
}

// Scan lines handed to the resize as they come, published a few at a time.
bool TryStreamRows(jpeg_decompress_struct* cinfo, JpegErrorManager* err, StreamingResize* resize, bool cmyk)
{
    if (setjmp(err->jump)) return false;
    constexpr JDIMENSION kPublishEvery = 8;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = resize->RowBuffer(static_cast<int>(cinfo->output_scanline));
        jpeg_read_scanlines(cinfo, &row, 1);
        if (cmyk) CmykToRgba(row, cinfo->output_width, cinfo->saw_Adobe_marker);
        if (cinfo->output_scanline % kPublishEvery == 0) resize->Publish(static_cast<int>(cinfo->output_scanline));
    }
    return true;
}

// Owns the decompressor for one decode; destroying it is safe in any state, also after an error.
class JpegSession {
public:
    JpegSession(std::span<const uint8_t> head, int fd) : m_buffer(fd >= 0 ? 64 * 1024 : 0)
    {
        std::memset(&m_cinfo, 0, sizeof m_cinfo);
        std::memset(&m_err, 0, sizeof m_err);
        InitJpegSource(m_source, head, fd, m_buffer);
        m_cinfo.err = jpeg_std_error(&m_err.pub);
        m_err.pub.error_exit = OnJpegError;
        m_err.pub.emit_message = OnJpegMessage;
        m_progress.progress_monitor = OnJpegProgress;
    }
    ~JpegSession() { jpeg_destroy_decompress(&m_cinfo); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    jpeg_decompress_struct* Info() { return &m_cinfo; }
    JpegErrorManager* Errors() { return &m_err; }
    JpegSource* Source() { return &m_source; }
    jpeg_progress_mgr* Progress() { return &m_progress; }
    [[nodiscard]] DecodeResult Failure() const
    {
        return DecodeFailure("JPEG", m_err.dataShort && !m_err.tooManyScans
                                         ? "the file is truncated or its image data corrupt"
                                         : m_err.message);
    }

private:
    std::vector<uint8_t> m_buffer;
    jpeg_decompress_struct m_cinfo;
    JpegErrorManager m_err;
    jpeg_progress_mgr m_progress{};
    JpegSource m_source;
};

int ExifOrientationOf(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0)
            return ReadExifOrientation({marker->data, marker->data_length});
    return 1;
}

// After jpeg_start_decompress: the scan lines, shrunk to the cap while they arrive when that is
// needed and a worker thread can start, else whole (and shrunk afterwards if needed).
std::optional<RgbaImage> ReadPixels(JpegSession& session, int maxSide, bool cmyk)
{
    jpeg_decompress_struct* cinfo = session.Info();
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    const Size2 fitted = FitSize(width, height, maxSide);
    if (fitted.width != width || fitted.height != height) {
        std::optional<StreamingResize> resize;
        try {
            resize.emplace(width, height, fitted.width, fitted.height, true);
        } catch (const std::system_error&) {
            resize.reset();
        }
        if (resize) {
            if (!TryStreamRows(cinfo, session.Errors(), &*resize, cmyk)) return std::nullopt;
            return resize->Finish();
        }
    }
    RgbaImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    if (!TryReadRows(cinfo, session.Errors(), image.pixels.data(), cmyk)) return std::nullopt;
    return FitWithin(std::move(image), maxSide, true);
}

DecodeResult Decode(std::span<const uint8_t> head, int fd, int maxSide)
{
    JpegSession session(head, fd);
    jpeg_decompress_struct* cinfo = session.Info();
    if (!TryReadHeader(cinfo, session.Errors(), session.Source(), session.Progress())) return session.Failure();
    if (std::string tooLarge = CheckDeclaredSize(cinfo->image_width, cinfo->image_height); !tooLarge.empty())
        return DecodeFailure("JPEG", tooLarge);

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    cinfo->scale_num = static_cast<unsigned>(
        JpegScaleEighths(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height), maxSide));
    cinfo->scale_denom = 8;
    if (!TryStart(cinfo, session.Errors())) return session.Failure();

    std::optional<RgbaImage> image = ReadPixels(session, maxSide, cmyk);
    // Not finishing the decompress: nothing after the last scan line matters.
    if (!image || session.Errors()->dataShort) return session.Failure();

    DecodeResult result;
    result.exifOrientation = ExifOrientationOf(*cinfo);
    result.opaque = true;
    result.image = std::move(image);
    return result;
}

} // namespace

bool ReadJpegSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error)
{
    JpegSession session(bytes, -1);
    if (!TryReadHeader(session.Info(), session.Errors(), session.Source(), session.Progress())) {
        error = session.Failure().error;
        return false;
    }
    width = static_cast<int>(session.Info()->image_width);
    height = static_cast<int>(session.Info()->image_height);
    return true;
}

std::string JpegHeaderProblem(int fd, std::span<const uint8_t> head, bool& sequential)
{
    sequential = false;
    JpegSession session(head, fd);
    jpeg_decompress_struct* cinfo = session.Info();
    if (!TryReadHeader(cinfo, session.Errors(), session.Source(), session.Progress())) return session.Failure().error;
    sequential = !jpeg_has_multiple_scans(cinfo);
    if (std::string tooLarge = CheckDeclaredSize(cinfo->image_width, cinfo->image_height); !tooLarge.empty())
        return DecodeFailure("JPEG", tooLarge).error;
    return {};
}

int JpegScaleEighths(int width, int height, int maxSide)
{
    const int64_t longer = std::max(width, height);
    if (maxSide <= 0) return 8;
    for (int eighths = 1; eighths < 8; ++eighths)
        if ((longer * eighths + 7) / 8 >= maxSide) return eighths; // libjpeg rounds scaled sizes up
    return 8;
}

DecodeResult DecodeJpeg(std::span<const uint8_t> bytes, int maxSide)
{
    return Decode(bytes, -1, maxSide);
}

DecodeResult DecodeJpegFile(int fd, std::span<const uint8_t> head, int maxSide)
{
    return Decode(head, fd, maxSide);
}

} // namespace zorvane::platform
