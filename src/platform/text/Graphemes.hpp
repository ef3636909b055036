#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorvane::platform {

// Grapheme clusters (what a person reads as one character: a letter with its combining signs,
// an emoji sequence joined by zero-width joiners) as Pango breaks them.

// The text with each invalid UTF-8 sequence replaced by U+FFFD; valid text is returned as it is.
[[nodiscard]] std::string ValidUtf8(const std::string& text);
// The byte offsets where the clusters of ValidUtf8(text) start, and its length last: n + 1
// offsets for n clusters.
[[nodiscard]] std::vector<size_t> GraphemeBoundaries(const std::string& text);
[[nodiscard]] size_t GraphemeCount(const std::string& text);
// The first cluster, upper-cased where the script has cases; empty for an empty text.
[[nodiscard]] std::string FirstGraphemeUpper(const std::string& text);

} // namespace zorvane::platform
