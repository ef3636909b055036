/*
 * Turns a free-text description into a test name in one pass, taking a number, a word or one
 * dropped character at a time.
 */
#include "support/CaseName.hpp"

#include <cctype>

namespace zorvane::testing {

std::string CaseName(std::string_view description)
{
    // Reads past the end give 0, which is neither digit nor letter, so looking ahead needs no
    // bounds checks.
    const auto at = [&](size_t i) { return i < description.size() ? static_cast<unsigned char>(description[i]) : 0; };
    std::string name;
    bool afterNumber = false;
    for (size_t i = 0; i < description.size();) {
        // A dash between digits is a separator: "3-4" becomes "3_4", while "-4" becomes "Minus4".
        const bool minus = at(i) == '-' && std::isdigit(at(i + 1)) && (i == 0 || !std::isalnum(at(i - 1)));
        if (std::isdigit(at(i)) || minus) {
            if (afterNumber) name += '_';
            if (minus) name += "Minus", ++i;
            for (; std::isdigit(at(i)) || (at(i) == '.' && std::isdigit(at(i + 1))); ++i)
                name += at(i) == '.' ? 'p' : description[i];
            // Dropped characters leave this set, so "1, 2" gives "1_2" and cannot collide with
            // "12".
            afterNumber = true;
        } else if (std::isalpha(at(i))) {
            name += static_cast<char>(std::toupper(at(i++)));
            for (; std::isalpha(at(i)); ++i) name += description[i];
            afterNumber = false;
        } else {
            ++i;
        }
    }
    return name.empty() ? "Empty" : name;
}

} // namespace zorvane::testing
