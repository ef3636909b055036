// Written by tools/make_themes.py from its theme list; edit the list there, not this file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorvane {

struct ThemeEntry {
    std::string_view hostName; // as the host sends it; compared exactly
    std::string_view folder;   // themes/<folder>/<folder>.json, and the theme object's name
    std::string_view opener;   // the ParticlesThemeController operation that opens it
    std::string_view field;    // ParticlesThemeController's field for its object; + "Border" for its border
    std::string_view tab;      // the theme panel's category tab listing it
    bool hasCaption;
    uint32_t splashTop, splashBottom; // the end splash's colours, 0xRRGGBB
};

// In the theme panel's order, one row a theme as the generator writes it.
// clang-format off
inline constexpr std::array<ThemeEntry, 17> kThemeCatalogue{{
    {"Lovely Rain", "LovelyRain", "OpenLoveRain", "loveRain", "Love", true, 0xE0457B, 0x3A0D24},
    {"Love", "Love", "OpenLoveCouple", "loveCouple", "Love", true, 0xD7263D, 0x35060F},
    {"Gokulashtami", "Gokulashtami", "OpenFestivalJanmashtami", "festivalJanmashtami", "Festival", true, 0x1E88E5, 0x0B1F4A},
    {"Eid", "Eid", "OpenFestivalEid", "festivalEid", "Festival", true, 0x2E9E6A, 0x0A2E22},
    {"Mahadev", "Mahadev", "OpenreligiousMahadev", "religiousMahadev", "Religious", true, 0x3949AB, 0x0E1233},
    {"Jesus", "Jesus", "OpenreligiousEsu", "religiousEsu", "Religious", true, 0xC9A227, 0x2B2208},
    {"Star Birthday", "StarBirthday", "OpenBirthdayStarBaloon", "birthdayStarBaloon", "Birthday", true, 0xF4B400, 0x2D1B4E},
    {"Neon Birthday", "NeonBirthday", "OpenBirthdayNeon", "birthdayNeon", "Birthday", false, 0xFF2E97, 0x12062B},
    {"Birthday Ribbon", "BirthdayRibbon", "OpenBirthdayRibbon", "birthdayRibbon", "Birthday", true, 0xE53935, 0x3B0B12},
    {"Candy Birthday", "CandyBirthday", "OpenBirthdayCandy", "birthdayCandy", "Birthday", true, 0xF48FB1, 0x4A1E3A},
    {"Dotted Border", "DottedBorder", "OpenBorderDot", "borderDot", "Border", false, 0x26A69A, 0x0A2B28},
    {"Heartly Border", "HeartlyBorder", "OpenBorderHeart", "borderHeart", "Border", false, 0xEC407A, 0x3D0A1F},
    {"Taj Mahal", "TajMahal", "OpenPlacesTajmahal", "placesTajmahal", "Places", true, 0xF6D7A7, 0x5A3A1A},
    {"Eiffel Tower", "EiffelTower", "OpenPlacesEiffel", "placesEiffel", "Places", true, 0x8E9AAF, 0x1F2430},
    {"Baby", "Baby", "OpenCelebrationBaby", "celebrationBaby", "Celebration", true, 0x81D4FA, 0x1A3A5C},
    {"Baby Balloons", "BabyBalloons", "OpenCelebrationBabyBaloon", "celebrationBabyBaloon", "Celebration", true, 0xFFB74D, 0x4E2A0E},
    {"Girly Fashion", "GirlyFashion", "OpenFashionGirl", "fashionGirl", "Fashion", true, 0xCE93D8, 0x3A1240},
}};
// clang-format on

} // namespace zorvane
