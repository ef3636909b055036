#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::app {

// The key two names are compared by: letters and digits only, in lower case, so "lovely rain",
// "Lovely-Rain" and "LOVELYRAIN" all name "Lovely Rain". Non-ASCII bytes are kept as they are.
[[nodiscard]] std::string NameKey(std::string_view name);

struct NamedChoice {
    std::string name;                 // what the module is given
    std::vector<std::string> aliases; // other names a person may use
};

// The choice whose name or alias has the asked name's key; none when nothing matches.
[[nodiscard]] std::optional<std::string> MatchName(std::string_view asked, const std::vector<NamedChoice>& choices);

// Other names --effect takes for an effect option, by its panel label: the ones earlier effects
// sheets printed.
[[nodiscard]] std::vector<std::string> EffectAliases(std::string_view label);

// The five intros: the name the module stores ("ClassicTheme") and the short label a
// person reads ("classic").
[[nodiscard]] const std::vector<NamedChoice>& IntroChoices();

} // namespace zorvane::app
