#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

// Splits a "?"-joined list (a photo path list, a song descriptor); empty parts stay.
inline std::vector<std::string> SplitPathList(std::string_view text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t mark = text.find('?', start);
        parts.emplace_back(text.substr(start, mark == std::string_view::npos ? std::string_view::npos : mark - start));
        if (mark == std::string_view::npos) return parts;
        start = mark + 1;
    }
}

} // namespace zorvane
