/*
 * Feeds libjpeg its compressed bytes, first from memory and then from a descriptor through one
 * reusable buffer. After InitJpegSource has filled the callback table, libjpeg calls OnSourceEmpty
 * when its bytes run out and OnSourceSkip to pass over data. Both callbacks move the same
 * next_input_byte and bytes_in_buffer pair, and skipping refills through OnSourceEmpty.
 */
#include "platform/image/JpegSource.hpp"

#include <jerror.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorvane::platform {
namespace {

void OnSourceStart(j_decompress_ptr) {}
void OnSourceEnd(j_decompress_ptr) {}

boolean OnSourceEmpty(j_decompress_ptr cinfo)
{
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    auto* source = reinterpret_cast<JpegSource*>(cinfo->src);
    // A read error and the end of the file both fall through to the end marker, after which
    // endSupplied prevents further reads.
    if (source->fd >= 0 && !source->endSupplied) {
        ssize_t n;
        do {
            n = ::read(source->fd, source->buffer, source->bufferSize);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            source->pub.next_input_byte = source->buffer;
            source->pub.bytes_in_buffer = static_cast<size_t>(n);
            return TRUE;
        }
    }
    if (source->endSupplied) WARNMS(cinfo, JWRN_JPEG_EOF);
    source->endSupplied = true;
    source->pub.next_input_byte = kEndOfImage;
    source->pub.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void OnSourceSkip(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* source = cinfo->src;
    // With 100 bytes left, skipping 250 leaves 150 for the next refill. Past the end the loop
    // still finishes, because each refill supplies the two marker bytes.
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        OnSourceEmpty(cinfo);
    }
    if (count <= 0) return;
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

} // namespace

void InitJpegSource(JpegSource& source, std::span<const uint8_t> head, int fd, std::span<uint8_t> buffer)
{
    std::memset(&source, 0, sizeof source);
    source.pub.next_input_byte = head.data();
    source.pub.bytes_in_buffer = head.size();
    source.pub.init_source = OnSourceStart;
    source.pub.fill_input_buffer = OnSourceEmpty;
    source.pub.skip_input_data = OnSourceSkip;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = OnSourceEnd;
    source.fd = fd;
    source.buffer = buffer.data();
    source.bufferSize = buffer.size();
}

} // namespace zorvane::platform
