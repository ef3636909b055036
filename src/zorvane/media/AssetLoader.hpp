#pragma once

#include "engine/core/Behaviour.hpp"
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

    ~AssetLoader() override;
    void Awake() override;

    // Removes the placed theme, so a downloaded theme and an in-app one never show together.
    void UnloadDownloadedBundle();
    void SetInfoText(const std::string& text);

    static void Reflect();
};

} // namespace zorvane
