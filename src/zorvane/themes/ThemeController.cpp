/*
 * Decides at scene start which theme the run shows, from the launch data held by DataController.
 * The type "inApp" leads to a name lookup that opens a theme on ParticlesThemeController. Every
 * other type fills in AssetLoader's request and starts a download. Each route stops with a log
 * line if the object it relies on is not there.
 */
#include "zorvane/themes/ThemeController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AssetLoader.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"

#include <array>
#include <string_view>

namespace zorvane {
namespace {

using PTC = ParticlesThemeController;

// Pairs a display name with the method that opens it; the method is called on the controller
// instance found at routing time.
struct HostTheme {
    std::string_view name; // as the host sends it; compared exactly
    void (PTC::*open)();
};

// Each name appears once. Its order is also the order HostThemeNames returns.
constexpr std::array<HostTheme, 17> kHostThemes{{
    {"Lovely Rain", &PTC::OpenLoveRain},
    {"Love", &PTC::OpenLoveCouple},
    {"Gokulashtami", &PTC::OpenFestivalJanmashtami},
    {"Eid", &PTC::OpenFestivalEid},
    {"Mahadev", &PTC::OpenreligiousMahadev},
    {"Jesus", &PTC::OpenreligiousEsu},
    {"Star Birthday", &PTC::OpenBirthdayStarBaloon},
    {"Neon Birthday", &PTC::OpenBirthdayNeon},
    {"Birthday Ribbon", &PTC::OpenBirthdayRibbon},
    {"Candy Birthday", &PTC::OpenBirthdayCandy},
    {"Taj Mahal", &PTC::OpenPlacesTajmahal},
    {"Eiffel Tower", &PTC::OpenPlacesEiffel},
    {"Girly Fashion", &PTC::OpenFashionGirl},
    {"Dotted Border", &PTC::OpenBorderDot},
    {"Heartly Border", &PTC::OpenBorderHeart},
    {"Baby", &PTC::OpenCelebrationBaby},
    {"Baby Balloons", &PTC::OpenCelebrationBabyBaloon},
}};

} // namespace

ThemeController* ThemeController::Instance = nullptr;

ThemeController::~ThemeController()
{
    if (Instance == this) Instance = nullptr;
}

void ThemeController::Start()
{
    const DataController* data = DataController::Instance;
    if (!data || !data->themeType) {
        // The launch file refuses a run without a theme type, so this is a scene without a launch.
        engine::Debug::Log("ThemeController: no theme type to route on");
        return;
    }
    // Copied before routing so the member shows the type this run started with; ThemeChooser
    // itself does not update it.
    themeType = *data->themeType;
    engine::Debug::Log("theme controller type " + themeType);
    ThemeChooser(themeType);
}

void ThemeController::ThemeChooser(const std::string& type)
{
    const DataController* data = DataController::Instance;
    if (!data) return;
    // Exact comparison: "inapp" or an empty type would take the download route.
    if (type != "inApp") {
        AssetLoader* loader = AssetLoader::Instance;
        if (!loader) {
            engine::Debug::Log("ThemeController: no AssetLoader to fetch the theme bundle");
            return;
        }
        // The request fields are filled before DownloadAsset is called, as the call passes no
        // arguments. An unset URL or prefab name goes in as an empty string.
        loader->bundleUrl = data->bundle_url.value_or("");
        loader->prefabName = data->prefab_name.value_or("");
        loader->bundleVersion = data->bundle_ver;
        loader->DownloadAsset();
        return;
    }
    // An unset name opens nothing, unlike an unknown name, which falls back to the default below.
    if (!data->themeName) return;
    themeName = *data->themeName;
    PTC* themes = PTC::Instance;
    if (!themes) {
        engine::Debug::Log("ThemeController: no ParticlesThemeController to open '" + themeName + "'");
        return;
    }
    // The fallback for names not in the table. "Eid" is replaced by OpenFestivalEid in the loop,
    // while "eid" matches no row and opens the love rain theme.
    void (PTC::*open)() = &PTC::OpenLoveRain;
    for (const HostTheme& row : kHostThemes)
        if (row.name == themeName) open = row.open;
    (themes->*open)();
}

std::vector<std::string> ThemeController::HostThemeNames()
{
    std::vector<std::string> names;
    // Builds owned strings from the table's views, so the caller can keep or change the list
    // freely.
    for (const HostTheme& row : kHostThemes) names.emplace_back(row.name);
    return names;
}

void ThemeController::Reflect()
{
    engine::Registry::Define<ThemeController>("ThemeController")
        .Field("themeName", &ThemeController::themeName)
        .Field("themeType", &ThemeController::themeType)
        .Op("ThemeChooser", &ThemeController::ThemeChooser);
}

} // namespace zorvane
