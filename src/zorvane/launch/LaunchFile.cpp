/*
 * Checks a JSON launch file against a fixed table of keys and then serves its values by name. Read
 * loads the document and passes it to Parse, which stops at the first problem and returns either a
 * whole LaunchFile or nothing, with the reason in `error`. The table holds the same keys that
 * DataController reads from the launch extras. Because Parse has already checked types, lengths
 * and integer ranges, getString and getInt can read without reporting errors.
 */
#include "zorvane/launch/LaunchFile.hpp"

#include "platform/json/JsonFile.hpp"
#include "zorvane/launch/TextLimits.hpp"
#include "zorvane/media/BeatCuts.hpp"

#include <array>
#include <fstream>
#include <limits>

namespace zorvane {
namespace {

enum class KeyType { Text, Integer };

// One row per accepted key. A new key needs a row here, or Parse refuses any file that uses it.
struct LaunchKey {
    const char* name;
    KeyType type;
    bool required;
    bool drawn = false; // shown as text, not a path or a name to look up
};

// "themeType" and "profileName" must be present: the module compares both with a text.
constexpr std::array<LaunchKey, 12> kKeys{{
    {"downloadedImage", KeyType::Text, false},
    {"audioPath", KeyType::Text, false},
    {"themeType", KeyType::Text, true},
    {"profileName", KeyType::Text, true, true},
    {"profileImage", KeyType::Text, false},
    {"transitionThemeName", KeyType::Text, false},
    {"bundleUrl", KeyType::Text, false},
    {"prefabName", KeyType::Text, false},
    {"bundleVer", KeyType::Integer, false},
    {"height", KeyType::Integer, false},
    {"width", KeyType::Integer, false},
    {"photoCuts", KeyType::Text, false},
}};

// Matches the exact spelling, case included; null means the key is unknown.
const LaunchKey* FindKey(std::string_view name)
{
    for (const LaunchKey& key : kKeys)
        if (name == key.name) return &key;
    return nullptr;
}

// Shown texts are bounded as drawn texts are; the rest as paths are.
std::string TextProblem(const LaunchKey& key, const std::string& text)
{
    // Returns an empty text when all is well, otherwise the end of a sentence that Parse puts
    // after the key's name.
    if (key.drawn) return TextLengthProblem(text, kMaxDrawnTextChars);
    if (text.size() > kMaxPathBytes)
        return "is " + std::to_string(text.size()) + " bytes long, over the limit of " + std::to_string(kMaxPathBytes);
    // "audioPath" is "SONG?NAME?THUMBNAIL", and the song's name is shown.
    const size_t name = text.find('?');
    if (std::string_view(key.name) != "audioPath" || name == std::string::npos) return {};
    // In "song.mp3?Blue Sky?thumb.png" the marks are at 8 and 17, so 17 - 8 - 1 = 8 characters
    // from position 9 give "Blue Sky". Without a second mark the name runs to the end of the text.
    const size_t end = text.find('?', name + 1);
    const std::string problem = TextLengthProblem(
        std::string_view(text).substr(name + 1, end == std::string::npos ? end : end - name - 1), kMaxDrawnTextChars);
    return problem.empty() ? problem : "names a song that " + problem;
}

bool FitsInt32(const nlohmann::json& value)
{
    // Unsigned values are tested first, because the JSON library counts them as integers too, and
    // one above the int64_t range would turn negative below: 18446744073709551615 would pass as
    // -1. A value such as 3000000000 is refused here, and 720.0 fails the next test as it is no
    // integer.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= std::numeric_limits<int32_t>::max();
    if (!value.is_number_integer()) return false;
    const int64_t v = value.get<int64_t>();
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

std::optional<LaunchFile> LaunchFile::Read(const std::string& path, std::string& error)
{
    const std::optional<nlohmann::json> document = platform::ReadJsonFile(path, error);
    if (!document) {
        error = "launch file " + error;
        return std::nullopt;
    }
    return Parse(*document, path, error);
}

std::optional<LaunchFile> LaunchFile::Parse(const nlohmann::json& document, const std::string& origin,
                                            std::string& error)
{
    const std::string where = "launch file " + origin;
    if (!document.is_object()) {
        error = where + ": expected a JSON object of launch keys";
        return std::nullopt;
    }
    // This pass judges the keys that are present; missing ones are found in the loop after it.
    for (const auto& [name, value] : document.items()) {
        const LaunchKey* key = FindKey(name);
        if (!key) {
            error = where + ": unknown key \"" + name + "\"";
            return std::nullopt;
        }
        // Must precede the photoCuts and length checks, whose string reads would throw on a value
        // of another type.
        if (key->type == KeyType::Text && !value.is_string()) {
            error = where + ": key \"" + name + "\" must be a text";
            return std::nullopt;
        }
        if (name == "photoCuts" && !ParsePhotoCuts(value.get<std::string>())) {
            error = where + ": key \"photoCuts\" must be \"fixed\", \"beats\" or \"beats:N\" (N from 1 to " +
                    std::to_string(kMostBeatsPerPhoto) + ")";
            return std::nullopt;
        }
        if (std::string problem =
                key->type == KeyType::Text ? TextProblem(*key, value.get_ref<const std::string&>()) : std::string();
            !problem.empty()) {
            error = where + ": key \"" + name + "\" " + problem;
            return std::nullopt;
        }
        if (key->type == KeyType::Integer && !FitsInt32(value)) {
            error = where + ": key \"" + name + "\" must be a 32-bit integer";
            return std::nullopt;
        }
    }
    // Presence is enough: a required key may hold an empty text, as "profileName" does when there
    // is no profile.
    for (const LaunchKey& key : kKeys)
        if (key.required && !document.contains(key.name)) {
            error = where + ": key \"" + std::string(key.name) + "\" is required";
            return std::nullopt;
        }
    LaunchFile file;
    file.m_values = document;
    return file;
}

std::optional<std::string> LaunchFile::getString(std::string_view key) const
{
    auto it = m_values.find(key);
    // An absent key gives no value, which keeps it distinct from an empty text.
    if (it == m_values.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

int32_t LaunchFile::getInt(std::string_view key) const
{
    auto it = m_values.find(key);
    // An absent key reads as 0, the same as a written 0. The narrowing below can't lose digits,
    // since Parse let through just 32-bit values for integer keys.
    if (it == m_values.end() || !it->is_number_integer()) return 0;
    return it->get<int32_t>();
}

} // namespace zorvane
