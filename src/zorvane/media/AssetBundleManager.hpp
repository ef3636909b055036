#pragma once

#include "engine/core/Routine.hpp"
#include "engine/net/AssetBundle.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace zorvane {

// The theme bundle registry and its download; static, so it outlives scene loads.
class AssetBundleManager {
public:
    class AssetBundleRef {
    public:
        AssetBundleRef(std::string urlIn, int32_t versionIn) : version(versionIn), url(std::move(urlIn)) {}
        engine::AssetBundlePtr assetBundle;
        int32_t version;
        std::string url;
    };

    static std::map<std::string, AssetBundleRef> dictAssetBundleRefs;

    // The key is the address followed by the version with no separator: ("A", 12) and ("A1", 2) meet.
    [[nodiscard]] static std::string KeyOf(const std::string& url, int32_t version);
    [[nodiscard]] static engine::AssetBundlePtr getAssetBundle(const std::string& url, int32_t version);
    [[nodiscard]] static engine::Routine downloadAssetBundle(std::string url, int32_t version);
    static void Unload(const std::string& url, int32_t version, bool allObjects);
};

} // namespace zorvane
