#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::platform {

// What a song file says about itself, read without decoding it.
struct SongTags {
    bool playable = false;         // an audio stream FFmpeg has a decoder for
    std::string error;             // why it is not playable
    std::string title;             // the title tag, empty when there is none
    std::vector<uint8_t> coverArt; // the attached picture's file bytes, empty when there is none
    std::string coverExtension;    // ".jpg", ".png" or ".webp" when there is cover art
    double seconds = 0.0;          // the container's duration, 0 when unknown
};

// Reads the tags of a song file (ID3 in MP3, iTunes atoms in M4A, Vorbis comments, FLAC
// pictures). A missing or unreadable file is not playable, with the reason.
[[nodiscard]] SongTags ReadSongTags(const std::string& path);

} // namespace zorvane::platform
