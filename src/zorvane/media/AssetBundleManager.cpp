/*
 * Downloads theme bundles and keeps them in one static map keyed by address and version.
 * downloadAssetBundle is a routine that waits for the request and throws on an error; callers
 * fetch a stored bundle afterwards with getAssetBundle, which gives null for an unknown key.
 * Progress goes to the AssetLoader status line when a loader exists.
 */
#include "zorvane/media/AssetBundleManager.hpp"

#include "engine/core/Debug.hpp"
#include "zorvane/media/AssetLoader.hpp"

#include <memory>
#include <stdexcept>

namespace zorvane {

std::map<std::string, AssetBundleManager::AssetBundleRef> AssetBundleManager::dictAssetBundleRefs;

std::string AssetBundleManager::KeyOf(const std::string& url, int32_t version)
{
    return url + std::to_string(version);
}

engine::AssetBundlePtr AssetBundleManager::getAssetBundle(const std::string& url, int32_t version)
{
    const auto found = dictAssetBundleRefs.find(KeyOf(url, version));
    return found == dictAssetBundleRefs.end() ? nullptr : found->second.assetBundle;
}

// An unknown key is ignored. The bundle is unloaded while its handle is still held; only then is
// the entry erased.
void AssetBundleManager::Unload(const std::string& url, int32_t version, bool allObjects)
{
    const auto found = dictAssetBundleRefs.find(KeyOf(url, version));
    if (found == dictAssetBundleRefs.end()) return;
    if (found->second.assetBundle) found->second.assetBundle->Unload(allObjects);
    found->second.assetBundle.reset();
    dictAssetBundleRefs.erase(found);
}

// The address is taken by value because the routine suspends, and a reference could dangle once
// the caller's string is gone.
engine::Routine AssetBundleManager::downloadAssetBundle(std::string url, int32_t version)
{
    auto status = [](const std::string& text) {
        if (AssetLoader::Instance) AssetLoader::Instance->SetInfoText(text);
    };
    status("Downloading .... ");
    const std::string key = KeyOf(url, version);
    auto request = std::make_shared<engine::BundleRequest>(url, version);
    co_await request;
    if (!request->Error().empty()) {
        // An entry already held under this key goes too, so after a failure the lookup finds
        // nothing.
        Unload(url, version, false);
        status("Download error please retry");
        engine::Debug::Log("Error : " + request->Error());
        throw std::runtime_error("WWW download:" + request->Error());
    }
    AssetBundleRef ref(url, version);
    ref.assetBundle = request->Bundle();
    if (!dictAssetBundleRefs.count(key)) {
        dictAssetBundleRefs.emplace(key, std::move(ref));
    } else {
        status("Asset is unloading plz wait");
        engine::Debug::Log("This is Just Test that how we can unload asset which is in cache");
        Unload(url, version, false);
    }
}

} // namespace zorvane
