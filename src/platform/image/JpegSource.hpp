#pragma once

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <cstdint>
#include <span>

namespace zorvane::platform {

// A libjpeg data source: bytes already in memory, then (when fd is not -1) the rest of a file,
// read as libjpeg asks for it. Running out supplies an end marker silently the first time, so
// a file that lacks only its EOI decodes cleanly, while scans that are cut short still meet the
// marker too early and warn (JWRN_HIT_MARKER); running out again warns JWRN_JPEG_EOF.
struct JpegSource {
    jpeg_source_mgr pub; // first: libjpeg hands back this address as cinfo->src
    int fd;
    JOCTET* buffer; // for reads from fd
    size_t bufferSize;
    bool endSupplied;
};

// Fills in the source; head, fd and buffer must outlive the decode.
void InitJpegSource(JpegSource& source, std::span<const uint8_t> head, int fd, std::span<uint8_t> buffer);

} // namespace zorvane::platform
