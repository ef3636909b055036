/*
 * Implements the scene tree: each object owns its children and components, and world transforms
 * are computed on demand by walking up the parents. Only a root holds the scene pointer, so scene
 * lookups climb to the root first. Changes to the active flag or the parent compare the hierarchy
 * state before and after, and call Lifecycle only when it flipped in a live scene. Destruction has
 * two stages: marking makes things count as dead, and the remove methods free them later.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Lifecycle.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace zorvane::engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject()
{
    // Children first, then components, so nothing sees a half-gone parent.
    m_children.clear();
    m_components.clear();
}

bool GameObject::ComponentLive(const Component& c)
{
    return c.IsAlive();
}

bool GameObject::ActiveInHierarchy() const
{
    // One inactive or destroyed ancestor is enough to make the whole branch inactive.
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf || !o->IsAlive()) return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (active == m_activeSelf) return;
    // Has to be taken before the flag changes. Under an inactive parent it is false both before
    // and after, so no lifecycle call follows.
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    ApplyActiveChange(wasActive);
}

void GameObject::ApplyActiveChange(bool wasActive)
{
    const Scene* scene = GetScene();
    if (!scene || !scene->live) return;
    const bool isActive = ActiveInHierarchy();
    if (!wasActive && isActive) Lifecycle::Activate(*this);
    else if (wasActive && !isActive) Lifecycle::Deactivate(*this);
}

// Walks one name per pass: "A/B" finds child A, then looks for B among A's children. Among live
// siblings with the same name the first wins. An empty path never leaves this object and gives
// null.
GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->m_children)
            if (child->IsAlive() && child->name == part) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

Scene* GameObject::GetScene() const
{
    const GameObject* root = this;
    while (root->m_parent) root = root->m_parent;
    return root->m_scene;
}

std::string GameObject::Path() const
{
    return m_parent ? m_parent->Path() + "/" + name : name;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays)
{
    if (parent == m_parent) return;
    for (const GameObject* p = parent; p; p = p->m_parent)
        if (p == this) return; // never under itself
    // World transform and active state depend on the current parents, so they are saved before the
    // object is detached.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<GameObject> self;
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (m_scene) {
        self = m_scene->DetachRoot(*this);
    }
    if (!self) return; // an object nobody owns cannot be moved
    // Must be read while m_parent still links to the old tree, because a child's own m_scene is
    // null.
    Scene* scene = GetScene();
    m_parent = nullptr;
    if (parent) parent->AddChild(std::move(self));
    else if (scene) scene->AddRoot(std::move(self));

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    // Runs last, so hooks see the new parent and final transform. Moving from an active parent to
    // an inactive one deactivates the object here.
    ApplyActiveChange(wasActive);
}

// Appends the child last and makes no lifecycle call. Clearing its scene pointer keeps the rule
// that only roots hold one.
GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child)
{
    child->m_parent = this;
    child->m_scene = nullptr;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

Vec3 GameObject::Position() const
{
    if (!m_parent) return m_localPosition;
    // Scale, then rotate, then translate: with an unrotated parent at x = 10 and scale 2, local x
    // = 1 gives world x = 12.
    return m_parent->Position() + m_parent->Rotation() * (m_parent->LossyScale() * m_localPosition);
}

Quat GameObject::Rotation() const
{
    return m_parent ? (m_parent->Rotation() * m_localRotation).Normalized() : m_localRotation;
}

// Multiplies scales per axis and ignores the rotations between them, so skew from a rotated child
// under an uneven scale is not represented.
Vec3 GameObject::LossyScale() const
{
    return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
}

void GameObject::SetPosition(Vec3 world)
{
    if (!m_parent) {
        m_localPosition = world;
        return;
    }
    const Vec3 scale = m_parent->LossyScale();
    const Vec3 local = m_parent->Rotation().Inverse() * (world - m_parent->Position());
    // Undoes Position in reverse order: world x = 12 under a parent at 10 with scale 2 gives 1. An
    // axis with zero scale cannot be inverted and gets 0, avoiding a division by zero.
    m_localPosition = {scale.x != 0.0f ? local.x / scale.x : 0.0f, scale.y != 0.0f ? local.y / scale.y : 0.0f,
                       scale.z != 0.0f ? local.z / scale.z : 0.0f};
}

void GameObject::SetRotation(Quat world)
{
    m_localRotation = m_parent ? (m_parent->Rotation().Inverse() * world).Normalized() : world;
}

void GameObject::RotateAround(Vec3 point, Vec3 axis, float degrees)
{
    const Quat turn = Quat::AngleAxis(degrees, axis);
    // Rotates the offset from the point: a half turn about z around x = 1 takes x = 3 to x = -1.
    SetPosition(point + turn * (Position() - point));
    SetRotation((turn * Rotation()).Normalized());
}

void GameObject::RotateLocal(Vec3 axis, float degrees)
{
    // Multiplying on the right turns about the object's own axis; RotateAround multiplies on the
    // left for a world axis.
    m_localRotation = (m_localRotation * Quat::AngleAxis(degrees, axis)).Normalized();
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    // A component that does not report a type is looked up by its dynamic C++ class.
    const TypeInfo* type = ref.Type() ? ref.Type() : Registry::Find(std::type_index(typeid(ref)));
    ref.Bind(*this, type);
    m_components.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(&ref)) {
        if (Engine* engine = Engine::TryCurrent()) engine->RegisterBehaviour(*behaviour);
        const Scene* scene = GetScene();
        // Comes after binding, storing and registering, so the behaviour is already reachable
        // through its object when woken.
        if (scene && scene->live && ActiveInHierarchy()) Lifecycle::WakeAdded(*behaviour);
    }
    return ref;
}

Component* GameObject::GetComponent(std::string_view typeName) const
{
    for (const auto& c : m_components) {
        if (!c->IsAlive()) continue;
        // Climbs the base types, so asking for a base name also finds a derived component.
        for (const TypeInfo* t = c->Type(); t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

// Only marks; the memory stays valid until the removal methods run. The object is marked before
// its components and children, so it already counts as inactive while they are being marked.
void GameObject::MarkDestroyedTree()
{
    MarkDestroyed();
    for (auto& c : m_components) c->MarkDestroyedComponent();
    for (auto& child : m_children) child->MarkDestroyedTree();
}

// Erasing the owning pointer destroys the child and its subtree, so the reference is dead
// afterwards.
void GameObject::RemoveChild(GameObject& child)
{
    std::erase_if(m_children, [&](const auto& c) { return c.get() == &child; });
}

void GameObject::RemoveDestroyed()
{
    std::erase_if(m_components, [](const auto& c) { return !c->IsAlive(); });
}

} // namespace zorvane::engine
