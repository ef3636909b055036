/*
 * Compares what a WAV or Ogg file says of its own length with the bytes that are there. WAV is
 * judged from the chunk headers in the head, Ogg from the last page header found in the tail.
 * Where no such evidence turns up, the answer is false.
 */
#include "platform/audio/TruncationCheck.hpp"

#include <cstring>

namespace zorvane::platform {
namespace {

uint32_t ReadLe32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool WavTruncated(const FileEnds& ends)
{
    const auto& head = ends.head;
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return false;
    uint64_t offset = 12;
    while (offset + 8 <= head.size()) {
        const uint32_t chunkSize = ReadLe32(head.data() + offset + 4);
        if (std::memcmp(head.data() + offset, "data", 4) == 0) {
            // Writers that stream leave the size unknown (0 or all ones).
            if (chunkSize == 0 || chunkSize == 0xffffffffu) return false;
            // The 8 is the chunk's own header: data at offset 36 with size 1000 needs 1044 bytes.
            return offset + 8 + chunkSize > ends.size;
        }
        offset += 8 + chunkSize + (chunkSize & 1);
    }
    return false;
}

bool OggTruncated(const FileEnds& ends)
{
    const auto& tail = ends.tail;
    // Searches backwards from the last place a 27-byte page header fits: in a 100-byte tail, that
    // is index 73.
    for (size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (std::memcmp(tail.data() + at, "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        const size_t segments = tail[at + 26];
        if (at + 27 + segments > tail.size()) return true;
        size_t body = 0;
        // The segment table holds the body's length in pieces: 255, 255 and 40 make 550 bytes.
        for (size_t s = 0; s < segments; ++s) body += tail[at + 27 + s];
        const bool complete = at + 27 + segments + body <= tail.size();
        const bool endOfStream = tail[at + 5] & 0x04;
        return !complete || !endOfStream;
    }
    return false;
}

} // namespace

bool LooksTruncated(std::string_view demuxer, const FileEnds& ends)
{
    if (demuxer == "wav") return WavTruncated(ends);
    if (demuxer == "ogg") return OggTruncated(ends);
    return false;
}

} // namespace zorvane::platform
