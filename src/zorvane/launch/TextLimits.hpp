#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvane {

// Texts the module draws (a name, a caption, typed text, an intro's lines): shaping grows with
// length, and no person's name or caption comes near this.
inline constexpr size_t kMaxDrawnTextChars = 500;
inline constexpr size_t kMaxPathBytes = 16384; // other launch texts: a few paths (PATH_MAX is 4096) and names

// An empty text when `text` holds at most `limit` characters (UTF-8 code points), else what is wrong.
[[nodiscard]] inline std::string TextLengthProblem(std::string_view text, size_t limit)
{
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters <= limit) return {};
    return "is " + std::to_string(characters) + " characters long, over the limit of " + std::to_string(limit);
}

} // namespace zorvane
