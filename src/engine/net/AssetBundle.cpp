/*
 * Builds theme objects from an unpacked folder and turns a finished download into such a bundle. A
 * BundleRequest is polled through IsDone, then Bundle() wraps the downloaded folder and its
 * manifest's object list. The caller owns each object built; the bundle only tracks it, for
 * Unload.
 */
#include "engine/net/AssetBundle.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "platform/net/BundleDownload.hpp"

#include <filesystem>

namespace zorvane::engine {

AssetBundle::AssetBundle(std::string folder, std::map<std::string, std::string> objects)
    : m_folder(std::move(folder)),
      m_objects(std::move(objects))
{}

std::unique_ptr<GameObject> AssetBundle::LoadAsset(const std::string& name, std::string& error)
{
    if (!m_loaded) {
        error = "the bundle is unloaded";
        return nullptr;
    }
    const auto found = m_objects.find(name);
    if (found == m_objects.end()) {
        error = "the bundle holds no object named \"" + name + "\"";
        return nullptr;
    }
    const std::string prefab = (std::filesystem::path(m_folder) / found->second).string();
    std::unique_ptr<GameObject> object = SceneReader::InstantiateFile(prefab, error, m_folder);
    if (!object) return nullptr;
    // The budget covers the whole tree, so it is checked once that is built; a tree over it is
    // freed on return and is not tracked.
    if (std::string over = ParticleBudgetProblem(*object); !over.empty()) {
        error = found->second + ": " + over;
        return nullptr;
    }
    m_loadedObjects.emplace_back(object.get());
    return object;
}

void AssetBundle::Unload(bool allObjects)
{
    m_loaded = false;
    // Objects already gone are skipped. Unload(false) empties the list as well, so a later
    // Unload(true) destroys none of them.
    if (allObjects)
        for (Ref<GameObject>& object : m_loadedObjects)
            if (object) Engine::Current().Destroy(object.Get());
    m_loadedObjects.clear();
}

BundleRequest::BundleRequest(std::string address, int version)
    : m_download(
          std::make_unique<platform::BundleDownload>(platform::DefaultBundleCacheFolder(), std::move(address), version))
{}

// Defined here, where BundleDownload is complete, as unique_ptr needs to delete it.
BundleRequest::~BundleRequest() = default;

bool BundleRequest::IsDone() const
{
    // On the fixed clock a request is done when first asked, so offline runs repeat frame for frame.
    Engine* engine = Engine::TryCurrent();
    if (engine && engine->GetClock().IsFixed()) m_download->Wait();
    return m_download->IsDone();
}

const std::string& BundleRequest::Error() const
{
    return m_download->Error();
}

AssetBundlePtr BundleRequest::Bundle() const
{
    // IsDone comes first, since on the fixed clock it waits for the result that Error reports.
    if (!IsDone() || !Error().empty()) return nullptr;
    // Each call gives a new bundle with its own loaded state and object list.
    return std::make_shared<AssetBundle>(m_download->Folder(), m_download->Manifest().objects);
}

} // namespace zorvane::engine
