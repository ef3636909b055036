/*
 * Ties a component to the object that holds it, its registered type and an enabled flag. Bind has
 * to run before Owner or GetComponent, since both dereference m_owner, which starts out null.
 */
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace zorvane::engine {

struct TypeInfo;

// A part of a scene object: a widget, a camera, a behaviour.
class Component : public Object {
public:
    ~Component() override = default;

    [[nodiscard]] GameObject& Owner() const { return *m_owner; }
    [[nodiscard]] bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] const TypeInfo* Type() const { return m_type; }

    template <class T>
    [[nodiscard]] T* GetComponent() const
    {
        return m_owner->GetComponent<T>();
    }

    // Engine internals.
    void Bind(GameObject& owner, const TypeInfo* type)
    {
        m_owner = &owner;
        m_type = type;
    }
    // Only marks the component; Engine::Destroy then queues it, and the hooks and removal follow
    // in RunDestroys.
    void MarkDestroyedComponent() { MarkDestroyed(); }
    // Called by SetEnabled once the flag has changed.
    virtual void OnEnabledChanged() {}

private:
    GameObject* m_owner = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
};

} // namespace zorvane::engine
