/*
 * Turns rich text into Pango markup in one pass over sanitized bytes. At each '<' the parser
 * either recognises a whole tag or the character is escaped as text like the others. Open tags sit
 * on a stack, outermost first, which is what lets a closing tag that crosses others be rewritten
 * so that the output still nests.
 */
#include "platform/raster/RichTextMarkup.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvane::platform {
namespace {

enum class TagKind { Color, Bold, Italic };

struct Tag {
    TagKind kind;
    bool closing = false;
    std::string open; // the Pango opening tag
    size_t length = 0;
};

// Only `text` is folded, so `prefix` must be given in lower case. The cast matters because tolower
// is undefined for negative char values, which UTF-8 bytes can be.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

// "#RRGGBB" or "#RRGGBBAA", optionally quoted, as a Pango span.
std::optional<std::string> ColourSpan(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return std::nullopt;
    if (!std::all_of(value.begin() + 1, value.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    std::string span = "<span foreground=\"" + std::string(value.substr(0, 7)) + "\"";
    if (value.size() == 9) {
        // Pango takes alpha from 1 to 65536, so the byte is scaled up and zero raised to 1: 80 is
        // 128, giving 128 * 65536 / 255 = 32896. FF adds no attribute, since opaque is the
        // default.
        const int alpha = std::stoi(std::string(value.substr(7, 2)), nullptr, 16);
        if (alpha < 255) span += " alpha=\"" + std::to_string(std::max(1, alpha * 65536 / 255)) + "\"";
    }
    return span + ">";
}

// `text` must start with '<'. The names include their '>', so "<br>" is not taken for bold. On
// nothing returned, the caller escapes the '<' and goes on from the next byte, so "<color=red>"
// shows as typed.
std::optional<Tag> ParseTag(std::string_view text)
{
    for (const auto& [name, kind, open] : {std::tuple{"b>", TagKind::Bold, "<b>"}, {"i>", TagKind::Italic, "<i>"}}) {
        if (StartsWithNoCase(text.substr(1), name)) return Tag{kind, false, open, 3};
        if (text.size() > 1 && text[1] == '/' && StartsWithNoCase(text.substr(2), name)) return Tag{kind, true, {}, 4};
    }
    if (StartsWithNoCase(text, "</color>")) return Tag{TagKind::Color, true, {}, 8};
    if (!StartsWithNoCase(text, "<color=")) return std::nullopt;
    const size_t end = text.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    auto span = ColourSpan(text.substr(7, end - 7));
    if (!span) return std::nullopt;
    return Tag{TagKind::Color, false, *span, end + 1};
}

const char* CloseOf(TagKind kind)
{
    return kind == TagKind::Color ? "</span>" : kind == TagKind::Bold ? "</b>" : "</i>";
}

// Closes the innermost open tag of this kind. Tags opened after it are closed first, then reopened
// from their stored text: "<b>x<i>y</b>z" becomes "<b>x<i>y</i></b><i>z</i>".
void Close(const Tag& tag, std::vector<Tag>& open, std::string& out)
{
    const auto found = std::find_if(open.rbegin(), open.rend(), [&](const Tag& t) { return t.kind == tag.kind; });
    if (found == open.rend()) return; // nothing to close: dropped
    // Turns the reverse position into a forward one: with two tags open and the outer one found,
    // rend - found is 1, so the index is 0.
    const size_t index = static_cast<size_t>(open.rend() - found) - 1;
    for (size_t i = open.size(); i-- > index;) out += CloseOf(open[i].kind);
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < open.size(); ++i) out += open[i].open;
}

void AppendEscaped(char c, std::string& out)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    default: out += c;
    }
}

// Bytes of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
size_t ValidSequenceLength(std::string_view text)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    const size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    // The mask keeps the lead byte's payload bits, 0x1F for two bytes: C3 A9 gives 3, then 3 << 6
    // | 0x29 = 0xE9.
    uint32_t codePoint = lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte(k) & 0x3F);
    }
    // Indexed by length, this refuses overlong forms: C0 AF decodes to 0x2F, below the 0x80 that
    // two bytes must reach.
    constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

} // namespace

RichTextMarkup ToPangoMarkup(std::string_view richText, bool ignoreColorTags)
{
    const std::string text = SanitizeUtf8(richText);
    RichTextMarkup result;
    std::vector<Tag> open;
    for (size_t i = 0; i < text.size();) {
        const std::optional<Tag> tag = text[i] == '<' ? ParseTag(std::string_view(text).substr(i)) : std::nullopt;
        if (!tag) {
            AppendEscaped(text[i++], result.markup);
            continue;
        }
        i += tag->length;
        // Skipped before the stack is touched, so hasColour stays false and bold and italic nest
        // as if the tag were absent.
        if (ignoreColorTags && tag->kind == TagKind::Color) continue;
        if (tag->closing) {
            Close(*tag, open, result.markup);
            continue;
        }
        result.markup += tag->open;
        result.hasColour = result.hasColour || tag->kind == TagKind::Color;
        open.push_back(*tag);
    }
    for (size_t i = open.size(); i-- > 0;) result.markup += CloseOf(open[i].kind);
    return result;
}

std::string SanitizeUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = ValidSequenceLength(text.substr(i));
        if (length == 0) {
            // Only one byte is given up at a time, so valid text after a broken sequence survives:
            // E2 82 followed by 'A' gives two replacement characters and the 'A'.
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        if (length > 1 || lead >= 0x20 || lead == '\n' || lead == '\t') out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace zorvane::platform
