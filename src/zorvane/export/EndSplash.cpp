/*
 * Fills the closing splash whenever it is enabled, taking colours from the current theme, the song
 * title from the audio controller and the profile name from the launch data.
 */
#include "zorvane/export/EndSplash.hpp"

#include "engine/core/Registry.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AudioController.hpp"
#include "zorvane/themes/ThemeCatalogue.hpp"

namespace zorvane {

namespace {

// Splits 0xRRGGBB into bytes and makes it opaque: 0xFF8000 gives 255, 128, 0 with alpha 255.
engine::Color FromRgb(uint32_t rgb)
{
    return engine::Color::FromBytes(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                                    static_cast<int>(rgb & 0xFF), 0xFF);
}

} // namespace

// Writes to out only on a match, so a caller can fill in defaults beforehand.
bool ThemeSplashColours(std::string_view themeName, SplashColours& out)
{
    for (const ThemeEntry& theme : kThemeCatalogue)
        if (theme.hostName == themeName) {
            out = {FromRgb(theme.splashTop), FromRgb(theme.splashBottom)};
            return true;
        }
    return false;
}

void EndSplash::OnEnable()
{
    // Starts from the scene's own colours, which remain when there is no theme name or the
    // catalogue lacks it.
    SplashColours colours{top, bottom};
    const DataController* data = DataController::Instance;
    if (data && data->themeName) (void)ThemeSplashColours(*data->themeName, colours);
    if (background) background->color = colours.bottom;
    if (glow) glow->color = colours.top;

    const AudioController* song = AudioController::Instance;
    // Clears the text when no song label is available, so no earlier title remains.
    if (songName) songName->text = song && song->musicName ? song->musicName->text : std::string();
    const std::string name = data ? data->profileName.value_or("") : std::string();
    if (profileName) {
        profileName->text = name;
        // An empty name disables the label.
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
