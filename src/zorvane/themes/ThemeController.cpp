/*
 * Takes the theme choice from DataController when the scene starts and sends it one of two ways.
 * An in-app name is looked up in kThemeCatalogue and its opener invoked on
 * ParticlesThemeController; any other type fills in AssetLoader's request fields and starts the
 * download. The other controllers' Instance pointers must be set by the time Start runs, and a
 * missing loader or themes controller is logged and ends the routing.
 */
#include "zorvane/themes/ThemeController.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/launch/DataController.hpp"
#include "zorvane/media/AssetLoader.hpp"
#include "zorvane/particles/ParticlesThemeController.hpp"
#include "zorvane/themes/ThemeCatalogue.hpp"

#include <string_view>

namespace zorvane {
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
    themeType = *data->themeType;
    engine::Debug::Log("theme controller type " + themeType);
    ThemeChooser(themeType);
}

// Only the type comes from the argument; the name and bundle details are read from DataController.
// The comparison is exact, so "inapp" would take the download path.
void ThemeController::ThemeChooser(const std::string& type)
{
    const DataController* data = DataController::Instance;
    if (!data) return;
    if (type != "inApp") {
        AssetLoader* loader = AssetLoader::Instance;
        if (!loader) {
            engine::Debug::Log("ThemeController: no AssetLoader to fetch the theme bundle");
            return;
        }
        // DownloadAsset takes no arguments, so the request has to be complete in these fields
        // before the call.
        loader->bundleUrl = data->bundle_url.value_or("");
        loader->prefabName = data->prefab_name.value_or("");
        loader->bundleVersion = data->bundle_ver;
        loader->DownloadAsset();
        return;
    }
    // A missing name opens nothing, unlike an unknown one, which falls back to the first row
    // below.
    if (!data->themeName) return;
    themeName = *data->themeName;
    ParticlesThemeController* themes = ParticlesThemeController::Instance;
    if (!themes) {
        engine::Debug::Log("ThemeController: no ParticlesThemeController to open '" + themeName + "'");
        return;
    }
    std::string_view opener = kThemeCatalogue.front().opener; // an unknown name opens Lovely Rain
    for (const ThemeEntry& theme : kThemeCatalogue)
        if (theme.hostName == themeName) opener = theme.opener;
    // The opener is found by the name ParticlesThemeController::Reflect registered, so that must
    // have run. The name "Eid" gives "OpenFestivalEid", which opens row 3.
    engine::Registry::Invoke(*themes, opener, {});
}

std::vector<std::string> ThemeController::HostThemeNames()
{
    std::vector<std::string> names;
    for (const ThemeEntry& theme : kThemeCatalogue) names.emplace_back(theme.hostName);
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
