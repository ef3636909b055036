#include "zorvane/media/AssetLoader.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

AssetLoader* AssetLoader::Instance = nullptr;

AssetLoader::~AssetLoader()
{
    if (Instance == this) Instance = nullptr;
}

void AssetLoader::Awake()
{
    Instance = this;
}

void AssetLoader::UnloadDownloadedBundle()
{
    // `theme` keeps the destroyed object; it then reads as no live object.
    if (!theme) {
        engine::Debug::Log("theme is null");
        return;
    }
    engine::Engine::Current().Destroy(theme.Get());
    engine::Debug::Log("Unload UnloadDownloadedBundle");
}

void AssetLoader::SetInfoText(const std::string& text)
{
    if (infoText) infoText->text = text;
}

void AssetLoader::Reflect()
{
    engine::Registry::Define<AssetLoader>("AssetLoader")
        .Field("bundleUrl", &AssetLoader::bundleUrl)
        .Field("bundleVersion", &AssetLoader::bundleVersion)
        .Field("prefabName", &AssetLoader::prefabName)
        .Field("infoText", &AssetLoader::infoText)
        .Field("canvas", &AssetLoader::canvas)
        .Field("theme", &AssetLoader::theme)
        .Op("UnloadDownloadedBundle", &AssetLoader::UnloadDownloadedBundle)
        .Op("SetInfoText", &AssetLoader::SetInfoText);
}

} // namespace zorvane
