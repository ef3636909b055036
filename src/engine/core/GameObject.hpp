#pragma once

#include "engine/core/Lifecycle.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::engine {

class Component;
class Scene;
struct TypeInfo;

// A scene object: name, active flag, parent and ordered children, a transform and components.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;

    [[nodiscard]] bool ActiveSelf() const { return m_activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);

    [[nodiscard]] GameObject* Parent() const { return m_parent; }
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(m_children.size()); }
    // A live direct child by name, or a path of names joined by "/"; null if none.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    [[nodiscard]] Scene* GetScene() const;
    [[nodiscard]] std::string Path() const;

    // Moves this object under a new parent (null: a root of its scene), keeping the local
    // transform unless worldPositionStays is set.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    GameObject& AddChild(std::unique_ptr<GameObject> child);

    // Transform.
    [[nodiscard]] Vec3 LocalPosition() const { return m_localPosition; }
    [[nodiscard]] Quat LocalRotation() const { return m_localRotation; }
    [[nodiscard]] Vec3 LocalScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 p) { m_localPosition = p; }
    void SetLocalRotation(Quat q) { m_localRotation = q; }
    void SetLocalScale(Vec3 s) { m_localScale = s; }
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    [[nodiscard]] Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    // Turns about an axis through a point, both in world space (degrees).
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns about one of the object's own axes (degrees).
    void RotateLocal(Vec3 axis, float degrees);

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);
    template <class T>
    [[nodiscard]] T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && ComponentLive(*c)) return typed;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && ComponentLive(*c)) out.push_back(typed);
        return out;
    }
    [[nodiscard]] Component* GetComponent(std::string_view typeName) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Engine internals.
    void SetScene(Scene* scene) { m_scene = scene; }
    void MarkDestroyedTree();
    void RemoveDestroyed();
    void RemoveChild(GameObject& child);

private:
    friend void Lifecycle::Activate(const std::vector<GameObject*>& roots);
    friend void Lifecycle::WakeAdded(Behaviour& behaviour);

    static bool ComponentLive(const Component& c);
    void ApplyActiveChange(bool wasActive);

    bool m_activeSelf = true;
    bool m_awakened = false; // its behaviours have had Awake
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::One();
};

} // namespace zorvane::engine
