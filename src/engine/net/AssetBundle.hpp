#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::platform {
class BundleDownload;
}

namespace zorvane::engine {

// An unpacked theme bundle: named theme objects (prefabs) and their pictures, data only.
class AssetBundle {
public:
    AssetBundle(std::string folder, std::map<std::string, std::string> objects);

    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    [[nodiscard]] const std::string& Folder() const { return m_folder; }
    [[nodiscard]] bool Contains(const std::string& name) const { return m_objects.count(name) != 0; }
    // A new object tree built from the named prefab; null with `error` set when the bundle is
    // unloaded, holds no object of that name, or the prefab cannot be built.
    [[nodiscard]] std::unique_ptr<GameObject> LoadAsset(const std::string& name, std::string& error);
    // Nothing more can be loaded; with allObjects, every object loaded from it is destroyed too.
    void Unload(bool allObjects);

private:
    std::string m_folder;
    std::map<std::string, std::string> m_objects; // name -> prefab path inside the folder
    std::vector<Ref<GameObject>> m_loadedObjects;
    bool m_loaded = true;
};

using AssetBundlePtr = std::shared_ptr<AssetBundle>;

// A cached bundle download by address and version, waited on with `co_await request`.
class BundleRequest {
public:
    BundleRequest(std::string address, int version);
    ~BundleRequest();
    BundleRequest(const BundleRequest&) = delete;
    BundleRequest& operator=(const BundleRequest&) = delete;

    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] const std::string& Error() const; // empty on success
    // The bundle once done without error; null otherwise.
    [[nodiscard]] AssetBundlePtr Bundle() const;

private:
    std::unique_ptr<platform::BundleDownload> m_download;
};

} // namespace zorvane::engine
