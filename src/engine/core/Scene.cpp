/*
 * Owns a scene's root objects, keeps their scene pointer in step with that ownership, and finds
 * objects by path.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace zorvane::engine {

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object)
{
    object->SetScene(this);
    m_roots.push_back(std::move(object));
    return *m_roots.back();
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& object)
{
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == m_roots.end()) return nullptr;
    // Taken out before the erase, which would otherwise destroy the object. An object that is not
    // a root of this scene gives null.
    std::unique_ptr<GameObject> detached = std::move(*it);
    m_roots.erase(it);
    detached->SetScene(nullptr);
    return detached;
}

GameObject* Scene::Find(std::string_view path) const
{
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (!root->IsAlive() || root->name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a failed search goes on to the next one.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace zorvane::engine
