/*
 * Fills in the closing card whenever it is enabled: colours from the open theme, the song title
 * from the audio controller and the profile name from the data controller. Both controllers are
 * optional, and each missing piece falls back to a default colour or an empty text. The theme
 * table is matched by exact name, so a renamed theme silently gets the default colours.
 */
#include "zorvane/export/EndSplash.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AudioController.hpp"

#include <array>

namespace zorvane {

namespace {

struct ThemeColours {
    std::string_view name;
    uint32_t top;
    uint32_t bottom;
};

// Picked from each theme's art: its main colour above, a deep shade of it below.
constexpr std::array<ThemeColours, 17> kThemes{{
    {"Lovely Rain", 0xE0457B, 0x3A0D24},
    {"Love", 0xD7263D, 0x35060F},
    {"Gokulashtami", 0x1E88E5, 0x0B1F4A},
    {"Eid", 0x2E9E6A, 0x0A2E22},
    {"Mahadev", 0x3949AB, 0x0E1233},
    {"Jesus", 0xC9A227, 0x2B2208},
    {"Star Birthday", 0xF4B400, 0x2D1B4E},
    {"Neon Birthday", 0xFF2E97, 0x12062B},
    {"Birthday Ribbon", 0xE53935, 0x3B0B12},
    {"Candy Birthday", 0xF48FB1, 0x4A1E3A},
    {"Dotted Border", 0x26A69A, 0x0A2B28},
    {"Heartly Border", 0xEC407A, 0x3D0A1F},
    {"Taj Mahal", 0xF6D7A7, 0x5A3A1A},
    {"Eiffel Tower", 0x8E9AAF, 0x1F2430},
    {"Baby", 0x81D4FA, 0x1A3A5C},
    {"Baby Balloons", 0xFFB74D, 0x4E2A0E},
    {"Girly Fashion", 0xCE93D8, 0x3A1240},
}};

// Splits a 0xRRGGBB value into opaque bytes: 0xE0457B becomes 224, 69, 123.
engine::Color FromRgb(uint32_t rgb)
{
    return engine::Color::FromBytes(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                                    static_cast<int>(rgb & 0xFF), 0xFF);
}

} // namespace

// Leaves out untouched when no name matches, which lets a caller preload its own fallback.
bool ThemeSplashColours(std::string_view themeName, SplashColours& out)
{
    for (const ThemeColours& theme : kThemes)
        if (theme.name == themeName) {
            out = {FromRgb(theme.top), FromRgb(theme.bottom)};
            return true;
        }
    return false;
}

void EndSplash::OnEnable()
{
    // Starts from the component's default colours; the lookup result can then be ignored, because
    // a miss leaves them in place.
    SplashColours colours{top, bottom};
    const DataController* data = DataController::Instance;
    if (data && data->themeName) (void)ThemeSplashColours(*data->themeName, colours);
    if (background) background->color = colours.bottom;
    if (glow) glow->color = colours.top;

    const AudioController* song = AudioController::Instance;
    // The text is assigned even when there is no song, so a title from an earlier showing does not
    // remain.
    if (songName) songName->text = song && song->musicName ? song->musicName->text : std::string();
    const std::string name = data ? data->profileName.value_or("") : std::string();
    if (profileName) {
        profileName->text = name;
        // Re-evaluated at each showing, so a label hidden for an empty name comes back once a name
        // is set.
        profileName->SetEnabled(!name.empty());
    }
}

void EndSplash::Reflect()
{
    engine::Registry::Define<EndSplash>("EndSplash")
        .Field("background", &EndSplash::background)
        .Field("glow", &EndSplash::glow)
        .Field("songName", &EndSplash::songName)
        .Field("profileName", &EndSplash::profileName)
        .Field("top", &EndSplash::top)
        .Field("bottom", &EndSplash::bottom);
}

} // namespace zorvane
