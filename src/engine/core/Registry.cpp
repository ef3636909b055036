/*
 * Keeps one process-wide table of component types and calls their operations by name. Emplace
 * files a TypeInfo under its C++ type and its name, and the Find functions look it up by either.
 * InvokeBinding resolves a binding to an object and a component, then hands over to
 * Registry::Invoke, which searches the base chain, checks the argument kind and runs the call
 * guarded.
 */
#include "engine/core/Registry.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Guard.hpp"

#include <deque>

namespace zorvane::engine {
namespace {

struct Types {
    std::deque<TypeInfo> all; // stable addresses
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

Types& AllTypes()
{
    // Created on first use, so types can be registered during static initialisation, whatever
    // order that runs in.
    static Types types;
    return types;
}

const char* KindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Text: return "a text";
    case ArgKind::Float: return "a number";
    case ArgKind::Object: return "an object";
    case ArgKind::Bool: return "a flag";
    }
    return "?";
}

} // namespace

// Searches the type itself and then its bases, so a field of the same name in a derived type hides
// the base's.
const FieldInfo* TypeInfo::FindField(std::string_view field) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto it = t->fields.find(field); it != t->fields.end()) return &it->second;
    return nullptr;
}

const Operation* TypeInfo::FindOperation(std::string_view operation) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto it = t->operations.find(operation); it != t->operations.end()) return &it->second;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeInfo& Registry::Emplace(std::string name, std::type_index type)
{
    Types& types = AllTypes();
    // A type defined again keeps its TypeInfo at the same address, so base pointers to it stay
    // valid. Its fields and operations start empty for the new definition to fill.
    if (auto it = types.byType.find(type); it != types.byType.end()) {
        TypeInfo& existing = *it->second;
        existing.fields.clear();
        existing.operations.clear();
        return existing;
    }
    TypeInfo& info = types.all.emplace_back();
    info.name = std::move(name);
    info.type = type;
    types.byName[info.name] = &info;
    types.byType[type] = &info;
    return info;
}

const TypeInfo* Registry::Find(std::string_view name)
{
    const Types& types = AllTypes();
    auto it = types.byName.find(name);
    return it == types.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type)
{
    const Types& types = AllTypes();
    auto it = types.byType.find(type);
    return it == types.byType.end() ? nullptr : it->second;
}

bool Registry::Invoke(Component& component, std::string_view operation, const Argument& argument)
{
    const TypeInfo* type = component.Type();
    const Operation* op = type ? type->FindOperation(operation) : nullptr;
    if (!op) {
        Debug::Log("Registry: " + std::string(type ? type->name : "component") + " has no operation '" +
                   std::string(operation) + "'");
        return false;
    }
    // A copy, because the argument may have to be emptied below while the caller's stays as it
    // was.
    Argument given = argument;
    if (op->kind != given.kind) {
        // An operation without argument ignores one it is given.
        if (op->kind == ArgKind::None) given = {};
        else {
            Debug::Log("Registry: " + type->name + "." + std::string(operation) + " takes " + KindName(op->kind) +
                       ", given " + KindName(given.kind));
            return false;
        }
    }
    Guard([&] { return type->name + "." + std::string(operation); }, [&] { op->call(component, given); });
    // True means the operation was found and called, even if it threw inside the guard.
    return true;
}

bool Registry::InvokeOnObject(GameObject& object, std::string_view operation, const Argument& argument)
{
    bool any = false;
    for (const auto& c : object.Components()) {
        // Components without the operation are passed over here, since Invoke would log a line for
        // each of them.
        if (!c->IsAlive() || !c->Type() || !c->Type()->FindOperation(operation)) continue;
        // Invoke stands on the left of the || so that it still runs once an earlier component has
        // answered.
        any = Invoke(*c, operation, argument) || any;
    }
    return any;
}

void InvokeBinding(const Binding& binding, const Argument& dynamic)
{
    GameObject* target = binding.target.Get();
    if (!target) return;
    // An argument stored in the binding wins over the one that comes with the event.
    const Argument& argument = binding.argument.kind == ArgKind::None ? dynamic : binding.argument;
    // The object is not a component and has no TypeInfo, so its one operation is handled by hand.
    // SetActive without a flag switches the object on.
    if (binding.component == "GameObject") {
        if (binding.operation == "SetActive") target->SetActive(argument.kind == ArgKind::Bool ? argument.flag : true);
        else Debug::Log("Registry: GameObject has no operation '" + binding.operation + "'");
        return;
    }
    Component* component = target->GetComponent(binding.component);
    if (!component) {
        Debug::Log("Registry: '" + target->name + "' has no " + binding.component);
        return;
    }
    Registry::Invoke(*component, binding.operation, argument);
}

} // namespace zorvane::engine
