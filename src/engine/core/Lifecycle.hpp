#pragma once

#include <vector>

namespace zorvane::engine {

class Behaviour;
class GameObject;

// The hook calls that follow activation. Every hook runs guarded: what a behaviour throws
// is logged and the next behaviour still runs.
namespace Lifecycle {

// The subtree became active: Awake for objects never woken (all of them first), then
// OnEnable for every enabled behaviour that is owed one.
void Activate(GameObject& root);
void Activate(const std::vector<GameObject*>& roots);
// The subtree became inactive: OnDisable for behaviours that had OnEnable; their routines end.
void Deactivate(GameObject& root);
// A behaviour added to an object already live.
void WakeAdded(Behaviour& behaviour);

void CallAwake(Behaviour& behaviour);
void CallEnable(Behaviour& behaviour);
void CallDisable(Behaviour& behaviour);
void Call(Behaviour& behaviour, const char* hook, void (Behaviour::*fn)());

} // namespace Lifecycle
} // namespace zorvane::engine
