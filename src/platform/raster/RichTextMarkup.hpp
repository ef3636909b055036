#pragma once

#include <string>
#include <string_view>

namespace zorvane::platform {

struct RichTextMarkup {
    std::string markup;     // Pango markup, always well formed
    bool hasColour = false; // some span carries its own colour
};

// Rich text with <color=#RRGGBB>, <color=#RRGGBBAA>, </color>, <b>, </b>, <i>, </i> (tag
// names in any case, the colour optionally quoted) as Pango markup; everything else is text
// and escaped. With `ignoreColorTags` the colour tags are dropped, so the whole text takes
// the label's colour. Unclosed tags close at the end, a closing tag with no opener is
// dropped, and crossed tags are closed and reopened so the markup nests.
[[nodiscard]] RichTextMarkup ToPangoMarkup(std::string_view richText, bool ignoreColorTags);

// The text with invalid UTF-8 replaced by U+FFFD and control characters other than tab and
// newline removed, as Pango requires.
[[nodiscard]] std::string SanitizeUtf8(std::string_view text);

} // namespace zorvane::platform
