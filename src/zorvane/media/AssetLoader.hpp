#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/AssetBundle.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>
#include <string>

namespace zorvane {

// Loads a theme bundle and keeps the slot of the theme object it placed in the scene.
class AssetLoader : public engine::Behaviour {
public:
    static AssetLoader* Instance;

    std::string bundleUrl;
    int32_t bundleVersion = 1;
    std::string prefabName;
    engine::Ref<engine::Label> infoText;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> theme; // the placed copy of the downloaded theme object
    engine::AssetBundlePtr bundle;         // of the last load; not set from the scene

    ~AssetLoader() override;
    void Awake() override;

    // Removes the placed theme, so a downloaded theme and an in-app one never show together.
    void UnloadDownloadedBundle();
    // Fetches bundleUrl at bundleVersion and places its object prefabName under "ThemePortion".
    void DownloadAsset();
    void SetInfoText(const std::string& text);

    static void Reflect();

private:
    engine::Routine DownloadAssetBundle();
    bool Place(std::unique_ptr<engine::GameObject> copy);
};

} // namespace zorvane
