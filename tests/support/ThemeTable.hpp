#pragma once

#include "support/EditSceneRun.hpp"
#include "zorvane/themes/ThemeCatalogue.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zorvane::testing {

// The in-app themes as the edit scene holds them.
using ThemeCase = ThemeEntry;
inline constexpr const auto& kThemeCases = kThemeCatalogue;

inline std::string ThemePath(const ThemeCase& theme)
{
    return "ThemeUI/ThemePortion/" + std::string(theme.folder);
}
inline std::string OptionPath(const ThemeCase& theme)
{
    return "ThemePanelUI/ThemePanel/Categories/" + std::string(theme.tab) + "/" + std::string(theme.folder);
}

// The themes whose object is active and the themes whose border is, by folder name.
inline std::pair<std::vector<std::string>, std::vector<std::string>> OpenThemes(EditSceneRun& run)
{
    std::vector<std::string> open, bordered;
    for (const ThemeCase& theme : kThemeCases) {
        if (run.Object(ThemePath(theme)).ActiveSelf()) open.emplace_back(theme.folder);
        if (run.Object(OptionPath(theme) + "/Border").ActiveSelf()) bordered.emplace_back(theme.folder);
    }
    return {open, bordered};
}

// The lines an opener logs, among everything else the run logs.
inline std::vector<std::string> OpenerLines(const LogCapture& log)
{
    std::vector<std::string> wanted{"Find Text True", "BAhar", "Unload in Particle Theme", "theme is null"};
    for (const ThemeCase& theme : kThemeCases) wanted.push_back("name " + std::string(theme.folder));
    return log.Only(wanted);
}

} // namespace zorvane::testing
