/*
 * Matches names as people type them to the names the module uses. NameKey reduces a name to a
 * comparable key, and MatchName compares keys in list order and returns the choice's own name,
 * even when an alias matched.
 */
#include "app/NameMatch.hpp"

namespace zorvane::app {

std::string NameKey(std::string_view name)
{
    std::string key;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) key += c;
        else if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::optional<std::string> MatchName(std::string_view asked, const std::vector<NamedChoice>& choices)
{
    const std::string key = NameKey(asked);
    // A name made of ASCII punctuation alone, such as "--", has an empty key and matches nothing.
    if (key.empty()) return std::nullopt;
    for (const NamedChoice& choice : choices) {
        if (NameKey(choice.name) == key) return choice.name;
        for (const std::string& alias : choice.aliases)
            if (NameKey(alias) == key) return choice.name;
    }
    return std::nullopt;
}

std::vector<std::string> EffectAliases(std::string_view label)
{
    static const std::vector<NamedChoice> kAliases = {
        {"Vibration", {"Vibration Magic"}},
        {"Lightning", {"Lightening Bolt", "Lightning Bolt"}},
    };
    // The label is compared exactly here, not by key: "vibration" gets no aliases.
    for (const NamedChoice& choice : kAliases)
        if (choice.name == label) return choice.aliases;
    return {};
}

const std::vector<NamedChoice>& IntroChoices()
{
    static const std::vector<NamedChoice> kIntros = {
        {"ClassicTheme", {"classic"}},   {"NeonHeartTheme", {"neon heart"}}, {"TravelTheme", {"travel"}},
        {"ConfettiTheme", {"confetti"}}, {"FeatherTheme", {"feather"}},
    };
    return kIntros;
}

} // namespace zorvane::app
