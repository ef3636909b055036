#pragma once

#include "support/EditSceneRun.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zorvane::testing {

// The seventeen in-app themes as the edit scene holds them.
struct ThemeCase {
    const char* hostName; // the name the host opens it by
    const char* opener;   // ParticlesThemeController's operation
    const char* folder;   // the theme object's name and its prefab's folder
    const char* tab;      // the category tab listing it
    bool hasCaption;
};

inline constexpr std::array<ThemeCase, 17> kThemeCases{{
    {"Lovely Rain", "OpenLoveRain", "LovelyRain", "Love", true},
    {"Love", "OpenLoveCouple", "Love", "Love", true},
    {"Gokulashtami", "OpenFestivalJanmashtami", "Gokulashtami", "Festival", true},
    {"Eid", "OpenFestivalEid", "Eid", "Festival", true},
    {"Mahadev", "OpenreligiousMahadev", "Mahadev", "Religious", true},
    {"Jesus", "OpenreligiousEsu", "Jesus", "Religious", true},
    {"Star Birthday", "OpenBirthdayStarBaloon", "StarBirthday", "Birthday", true},
    {"Neon Birthday", "OpenBirthdayNeon", "NeonBirthday", "Birthday", false},
    {"Birthday Ribbon", "OpenBirthdayRibbon", "BirthdayRibbon", "Birthday", true},
    {"Candy Birthday", "OpenBirthdayCandy", "CandyBirthday", "Birthday", true},
    {"Dotted Border", "OpenBorderDot", "DottedBorder", "Border", false},
    {"Heartly Border", "OpenBorderHeart", "HeartlyBorder", "Border", false},
    {"Taj Mahal", "OpenPlacesTajmahal", "TajMahal", "Places", true},
    {"Eiffel Tower", "OpenPlacesEiffel", "EiffelTower", "Places", true},
    {"Baby", "OpenCelebrationBaby", "Baby", "Celebration", true},
    {"Baby Balloons", "OpenCelebrationBabyBaloon", "BabyBalloons", "Celebration", true},
    {"Girly Fashion", "OpenFashionGirl", "GirlyFashion", "Fashion", true},
}};

inline std::string ThemePath(const ThemeCase& theme)
{
    return std::string("ThemeUI/ThemePortion/") + theme.folder;
}
inline std::string OptionPath(const ThemeCase& theme)
{
    return std::string("ThemePanelUI/ThemePanel/Categories/") + theme.tab + "/" + theme.folder;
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
    for (const ThemeCase& theme : kThemeCases) wanted.push_back(std::string("name ") + theme.folder);
    return log.Only(wanted);
}

} // namespace zorvane::testing
