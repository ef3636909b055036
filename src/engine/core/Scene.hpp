#pragma once

#include "engine/core/GameObject.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}

    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    GameObject& AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject& object);
    // A live object by path of names from a root ("EditUI/MusicPanel").
    [[nodiscard]] GameObject* Find(std::string_view path) const;

    // Engine internals.
    bool live = false; // woken: activation now runs hooks
    bool unloading = false;

private:
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace zorvane::engine
