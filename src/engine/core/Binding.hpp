#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

#include <functional>
#include <string>

namespace zorvane::engine {

enum class ArgKind { None, Text, Float, Object, Bool };

// The one argument an operation may take.
struct Argument {
    ArgKind kind = ArgKind::None;
    std::string text;
    float number = 0.0f;
    bool flag = false;
    Ref<GameObject> object;

    static Argument Text(std::string t) { return {ArgKind::Text, std::move(t), 0.0f, false, {}}; }
    static Argument Float(float f) { return {ArgKind::Float, {}, f, false, {}}; }
    static Argument Bool(bool b) { return {ArgKind::Bool, {}, 0.0f, b, {}}; }
    static Argument Object(GameObject* o) { return {ArgKind::Object, {}, 0.0f, false, Ref<GameObject>(o)}; }
};

// An operation bound by name in a scene: a button's click, an event's listener. The
// component is looked up when the binding fires, so a destroyed target is simply skipped.
struct Binding {
    Ref<GameObject> target;
    std::string component; // a registered type name, or "GameObject" for SetActive
    std::string operation;
    Argument argument; // kind None: the event's own argument, if it has one
};

void InvokeBinding(const Binding& binding, const Argument& dynamic);

} // namespace zorvane::engine
