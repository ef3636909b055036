/*
 * Fetches a theme bundle, takes one object out of it and places it in the scene. DownloadAsset
 * starts the routine, which waits for AssetBundleManager, reads the bundle back from its map and
 * hands the loaded copy to Place. Place records the new object in theme, and
 * UnloadDownloadedBundle destroys it through that slot. The status label shows how far the load
 * has come, and its text is also read back to recognise a failed download.
 */
#include "zorvane/media/AssetLoader.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "zorvane/media/AssetBundleManager.hpp"
#include "zorvane/particles/ParticleText.hpp"
#include "zorvane/particles/ParticleTextController.hpp"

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

void AssetLoader::DownloadAsset()
{
    if (bundle && bundle->IsLoaded()) return;
    StartRoutine(DownloadAssetBundle(), "DownloadAssetBundle");
}

engine::Routine AssetLoader::DownloadAssetBundle()
{
    co_await StartRoutine(AssetBundleManager::downloadAssetBundle(bundleUrl, bundleVersion));
    // A failed download has already said so on the status line; its key is gone.
    if (!AssetBundleManager::dictAssetBundleRefs.count(AssetBundleManager::KeyOf(bundleUrl, bundleVersion)) &&
        infoText && infoText->text == "Download error please retry")
        co_return;
    if (canvas) engine::Debug::Log("Canvas Before " + std::to_string(canvas->ChildCount()));
    // The lookup gives null when the key is not in the map; the next test treats that like a
    // bundle that is no longer loaded.
    bundle = AssetBundleManager::getAssetBundle(bundleUrl, bundleVersion);
    if (!bundle || !bundle->IsLoaded()) {
        SetInfoText("Download error please retry11");
        co_return;
    }
    SetInfoText("Download Success.... ");
    std::string error;
    std::unique_ptr<engine::GameObject> copy = bundle->LoadAsset(prefabName, error);
    if (!copy || !Place(std::move(copy))) {
        SetInfoText("Download error please retry");
        engine::Debug::Log("Error : " + (copy ? std::string("no scene object named \"ThemePortion\"") : error));
    }
    // Runs whether or not the object was placed. The pointer stays set afterwards, which is why
    // DownloadAsset asks IsLoaded and does not only test for null.
    bundle->Unload(false);
}

// Takes ownership of the copy. Without an active "ThemePortion" it returns false before touching
// the scene, and the copy is destroyed with the parameter.
bool AssetLoader::Place(std::unique_ptr<engine::GameObject> copy)
{
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* portion = engine.FindActive("ThemePortion");
    if (!portion) return false;
    copy->SetActive(true);
    // The copy is handed over here and is empty from now on, so the lines below work on the
    // returned reference.
    engine::GameObject& placed = engine.AddObject(std::move(copy), portion);
    theme.Reset(&placed);
    // The placed theme takes the caption edits, as an opened in-app theme does.
    if (ParticleText* text = placed.GetComponent<ParticleText>()) text->FindTextComponent();
    if (ParticleTextController::Instance) ParticleTextController::Instance->tempSelectedTheme.Reset(&placed);
    return true;
}

// Does nothing without a label. DownloadAssetBundle compares the label with the failure text set
// by AssetBundleManager, so the two wordings must stay identical.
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
        .Op("DownloadAsset", &AssetLoader::DownloadAsset)
        .Op("SetInfoText", &AssetLoader::SetInfoText);
}

} // namespace zorvane
