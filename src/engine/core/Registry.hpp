#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldCodec.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace zorvane::engine {

struct Operation {
    ArgKind kind = ArgKind::None;
    std::function<void(Component&, const Argument&)> call;
};

struct FieldInfo {
    std::function<bool(Component&, const nlohmann::json&, SceneContext&)> read;
    NumberRange range; // checked before `read`
};

// What the engine knows of a component type: how to make one, which fields a scene may
// set and which operations a binding, an animation event or the host may call by name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::map<std::string, Operation, std::less<>> operations;

    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
    [[nodiscard]] const Operation* FindOperation(std::string_view operation) const;
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    template <class B>
    TypeBuilder& Base();

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member, NumberRange range = kDefaultNumberRange)
    {
        m_info.fields[name] = FieldInfo{[member](Component& c, const nlohmann::json& j, SceneContext& ctx) {
                                            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                        },
                                        range};
        return *this;
    }

    // A field with its own reader, for a value kept in another form than the scene gives.
    TypeBuilder& Reads(const char* name, std::function<bool(T&, const nlohmann::json&, SceneContext&)> read,
                       NumberRange range = kDefaultNumberRange)
    {
        m_info.fields[name] = FieldInfo{[read](Component& c, const nlohmann::json& j, SceneContext& ctx) {
                                            return read(static_cast<T&>(c), j, ctx);
                                        },
                                        range};
        return *this;
    }

    // An operation without argument that a callable does, for names known only at run time.
    TypeBuilder& Op(const char* name, std::function<void(T&)> fn)
    {
        return Add(name, ArgKind::None, [fn](T& t, const Argument&) { fn(t); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)())
    {
        return Add(name, ArgKind::None, [fn](T& t, const Argument&) { (t.*fn)(); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(const std::string&))
    {
        return Add(name, ArgKind::Text, [fn](T& t, const Argument& a) { (t.*fn)(a.text); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(float))
    {
        return Add(name, ArgKind::Float, [fn](T& t, const Argument& a) { (t.*fn)(a.number); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(bool))
    {
        return Add(name, ArgKind::Bool, [fn](T& t, const Argument& a) { (t.*fn)(a.flag); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(GameObject*))
    {
        return Add(name, ArgKind::Object, [fn](T& t, const Argument& a) { (t.*fn)(a.object.Get()); });
    }
    // A timed routine that others may start by name, with the routine's name.
    TypeBuilder& StartsRoutine(const char* name, Routine (T::*fn)())
    {
        std::string routine = name;
        return Add(name, ArgKind::None, [fn, routine](T& t, const Argument&) { t.StartRoutine((t.*fn)(), routine); });
    }
    TypeBuilder& StartsRoutine(const char* name, Routine (T::*fn)(float))
    {
        std::string routine = name;
        return Add(name, ArgKind::Float,
                   [fn, routine](T& t, const Argument& a) { t.StartRoutine((t.*fn)(a.number), routine); });
    }
    TypeBuilder& StartsRoutine(const char* name, Routine (T::*fn)(std::string))
    {
        std::string routine = name;
        return Add(name, ArgKind::Text,
                   [fn, routine](T& t, const Argument& a) { t.StartRoutine((t.*fn)(a.text), routine); });
    }

private:
    TypeBuilder& Add(const char* name, ArgKind kind, std::function<void(T&, const Argument&)> call)
    {
        m_info.operations[name] =
            Operation{kind, [call](Component& c, const Argument& a) { call(static_cast<T&>(c), a); }};
        return *this;
    }
    TypeInfo& m_info;
};

class Registry {
public:
    // Defines (or redefines) a type; T needs a default constructor unless it is abstract.
    template <class T>
    static TypeBuilder<T> Define(std::string name)
    {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Emplace(std::move(name), typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        return TypeBuilder<T>(info);
    }

    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static const TypeInfo* Find(std::type_index type);
    template <class T>
    [[nodiscard]] static const TypeInfo* Of()
    {
        return Find(std::type_index(typeid(T)));
    }

    // Calls an operation on one component; false (and a log line) if it has none of that name
    // or the argument kind does not fit.
    static bool Invoke(Component& component, std::string_view operation, const Argument& argument);
    // Calls the operation on every component of the object that has it; false if none has.
    static bool InvokeOnObject(GameObject& object, std::string_view operation, const Argument& argument);

private:
    static TypeInfo& Emplace(std::string name, std::type_index type);
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base()
{
    static_assert(std::is_base_of_v<B, T>);
    m_info.base = Registry::Of<B>();
    return *this;
}

} // namespace zorvane::engine
