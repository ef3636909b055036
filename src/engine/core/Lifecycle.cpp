/*
 * Runs the Awake, OnEnable and OnDisable hooks when a subtree of objects is switched on or off.
 * Both directions first collect the objects into a flat list, then hand each object's behaviours
 * to the matching call function, which sends the hook through the guarded Call. Two flags on the
 * behaviour, m_awoken and m_enableDelivered, record what it has received, so Awake runs once and
 * OnEnable and OnDisable alternate.
 */
#include "engine/core/Lifecycle.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Guard.hpp"
#include "engine/core/Registry.hpp"

#include <string>
#include <vector>

namespace zorvane::engine::Lifecycle {
namespace {

void CollectActive(GameObject& object, std::vector<GameObject*>& out)
{
    // An inactive object cuts off its whole subtree: an active child below it is not collected
    // either.
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    out.push_back(&object);
    for (const auto& child : object.Children()) CollectActive(*child, out);
}

// Inactive objects are included here, because CallDisable itself skips a behaviour that is owed no
// OnDisable.
void CollectAll(GameObject& object, std::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (const auto& child : object.Children()) CollectAll(*child, out);
}

std::vector<Behaviour*> BehavioursOf(const GameObject& object)
{
    return object.GetComponents<Behaviour>();
}

} // namespace

void Call(Behaviour& behaviour, const char* hook, void (Behaviour::*fn)())
{
    const auto where = [&] {
        const std::string type = behaviour.Type() ? behaviour.Type()->name : "Behaviour";
        return type + "." + hook + " on '" + behaviour.Owner().name + "'";
    };
    Guard(where, [&] { (behaviour.*fn)(); });
}

void CallAwake(Behaviour& behaviour)
{
    if (behaviour.m_awoken) return;
    // Set before the hook runs, so activation triggered from inside Awake cannot run it a second
    // time.
    behaviour.m_awoken = true;
    Call(behaviour, "Awake", &Behaviour::Awake);
}

void CallEnable(Behaviour& behaviour)
{
    if (behaviour.m_enableDelivered || !behaviour.Enabled() || !behaviour.IsAlive()) return;
    behaviour.m_enableDelivered = true;
    Call(behaviour, "OnEnable", &Behaviour::OnEnable);
}

void CallDisable(Behaviour& behaviour)
{
    if (!behaviour.m_enableDelivered) return;
    behaviour.m_enableDelivered = false;
    behaviour.StopAllRoutines();
    Call(behaviour, "OnDisable", &Behaviour::OnDisable);
}

void Activate(GameObject& root)
{
    Activate(std::vector<GameObject*>{&root});
}

void Activate(const std::vector<GameObject*>& roots)
{
    std::vector<GameObject*> objects;
    for (GameObject* root : roots)
        if (root->ActiveInHierarchy()) CollectActive(*root, objects);
    for (GameObject* o : objects) {
        if (o->m_awakened) continue;
        o->m_awakened = true;
        for (Behaviour* b : BehavioursOf(*o)) CallAwake(*b);
    }
    // A second pass, so no OnEnable runs before all the Awakes. The active state is asked again
    // because an Awake may have switched an object off.
    for (GameObject* o : objects)
        if (o->ActiveInHierarchy())
            for (Behaviour* b : BehavioursOf(*o)) CallEnable(*b);
}

void Deactivate(GameObject& root)
{
    std::vector<GameObject*> objects;
    CollectAll(root, objects);
    for (GameObject* o : objects)
        for (Behaviour* b : BehavioursOf(*o)) CallDisable(*b);
}

void WakeAdded(Behaviour& behaviour)
{
    behaviour.Owner().m_awakened = true;
    CallAwake(behaviour);
    if (behaviour.Owner().ActiveInHierarchy()) CallEnable(behaviour);
}

} // namespace zorvane::engine::Lifecycle
