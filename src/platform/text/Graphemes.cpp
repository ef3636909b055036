/*
 * Cuts UTF-8 text into grapheme clusters with GLib and Pango. GraphemeBoundaries repairs its input
 * through ValidUtf8, then turns Pango's per-character flags into byte offsets; GraphemeCount and
 * FirstGraphemeUpper both read that list. The offsets refer to the repaired text, which can be
 * longer than the input, so slice the result of ValidUtf8 with them, not the raw string.
 */
#include "platform/text/Graphemes.hpp"

#include <glib.h>
#include <pango/pango.h>

#include <memory>

namespace zorvane::platform {
namespace {

struct GFree {
    void operator()(char* text) const { g_free(text); }
};
using GString = std::unique_ptr<char, GFree>;

} // namespace

std::string ValidUtf8(const std::string& text)
{
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    const GString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid ? std::string(valid.get()) : std::string();
}

std::vector<size_t> GraphemeBoundaries(const std::string& raw)
{
    const std::string text = ValidUtf8(raw);
    if (text.empty()) return {0};
    // NUL is a character of the text here, though C strings would end at it.
    const auto chars = static_cast<size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    // Pango describes the position before each character and the one after the last, so two
    // characters need three entries.
    std::vector<PangoLogAttr> attrs(chars + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    std::vector<size_t> boundaries;
    const char* at = text.data();
    for (size_t i = 0; i < chars; ++i) {
        if (attrs[i].is_cursor_position) boundaries.push_back(static_cast<size_t>(at - text.data()));
        at = g_utf8_next_char(at);
    }
    boundaries.push_back(text.size());
    return boundaries;
}

size_t GraphemeCount(const std::string& text)
{
    return GraphemeBoundaries(text).size() - 1;
}

std::string FirstGraphemeUpper(const std::string& raw)
{
    const std::string text = ValidUtf8(raw);
    // The text is already valid here, so the repair inside returns it unchanged and the offsets
    // fit it.
    const std::vector<size_t> boundaries = GraphemeBoundaries(text);
    if (boundaries.size() < 2) return {};
    const GString upper(g_utf8_strup(text.data(), static_cast<gssize>(boundaries[1])));
    return upper ? std::string(upper.get()) : text.substr(0, boundaries[1]);
}

} // namespace zorvane::platform
