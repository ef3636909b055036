#pragma once

#include "engine/core/Binding.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Sprite.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zorvane::engine {

template <class... Args>
class Event;

// What a field reader may ask of the scene being read: objects by path (resolved once the
// whole scene exists) and sprite assets by name.
class SceneContext {
public:
    virtual ~SceneContext() = default;
    [[nodiscard]] virtual GameObject* FindObject(std::string_view path) = 0;
    virtual void Defer(std::function<void()> resolve) = 0;
    virtual void Error(const std::string& message) = 0;
    [[nodiscard]] virtual SpritePtr LoadSprite(std::string_view name) = 0;
    // A number or text outside its range: logged with the default kept, or the read refused for it.
    virtual void OutOfRange(const std::string& message) { Error(message + "; the default is kept"); }
};

// The range every number a scene, prefab or bundle sets must lie in; each number of a field's value
// (a vector's parts, a list's items) is checked. Fields that drive cost name tighter ranges.
struct NumberRange {
    double low = -1e6;
    double high = 1e6;
};
inline constexpr NumberRange kDefaultNumberRange{};
// Texts in a field's value (a label's text, a sprite's name): drawn texts must stay short to shape.
inline constexpr size_t kMaxFieldTextBytes = 4096;

// Empty when every number in `value` is finite and within `range` and every text within
// kMaxFieldTextBytes, else what is wrong.
[[nodiscard]] std::string NumberRangeProblem(const nlohmann::json& value, NumberRange range);

// How a field of type T reads its scene value. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_same_v<T, std::string>>> {
    static bool Read(const nlohmann::json& j, T& out, SceneContext&)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return false;
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return false;
        } else {
            if (!j.is_number()) return false;
        }
        out = j.get<T>();
        return true;
    }
};

// An enum spelt by one of its names in a scene file; any other value is refused.
template <class E>
bool ReadEnum(const nlohmann::json& j, E& out, std::initializer_list<std::pair<std::string_view, E>> names)
{
    if (!j.is_string()) return false;
    const auto& text = j.get_ref<const std::string&>();
    for (const auto& [name, value] : names) {
        if (text != name) continue;
        out = value;
        return true;
    }
    return false;
}

// Text that may hold no value: JSON null is "no value".
template <>
struct FieldCodec<std::optional<std::string>> {
    static bool Read(const nlohmann::json& j, std::optional<std::string>& out, SceneContext&)
    {
        if (j.is_null()) out.reset();
        else if (j.is_string()) out = j.get<std::string>();
        else return false;
        return true;
    }
};

bool ReadFloats(const nlohmann::json& j, float* out, size_t count);

template <>
struct FieldCodec<Vec2> {
    static bool Read(const nlohmann::json& j, Vec2& v, SceneContext&) { return ReadFloats(j, &v.x, 2); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const nlohmann::json& j, Vec3& v, SceneContext&) { return ReadFloats(j, &v.x, 3); }
};
template <>
struct FieldCodec<Rect> {
    static bool Read(const nlohmann::json& j, Rect& r, SceneContext&) { return ReadFloats(j, &r.x, 4); }
};
// A colour: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& c, SceneContext& ctx);
};
// A rotation: [x, y, z, w], or {"z": degrees} / {"euler": [x, y, z]}.
template <>
struct FieldCodec<Quat> {
    static bool Read(const nlohmann::json& j, Quat& q, SceneContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, SceneContext& ctx)
    {
        if (!j.is_array()) return false;
        out.assign(j.size(), T{});
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
        return true;
    }
};

// A reference by path: "Root/Child" or {"ref": "Root/Child"}. For a component type the
// component of that type on the object is taken.
std::optional<std::string> ReferencePath(const nlohmann::json& j);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, SceneContext& ctx)
    {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        auto path = ReferencePath(j);
        if (!path) return false;
        ctx.Defer([&out, &ctx, p = *path] {
            GameObject* object = ctx.FindObject(p);
            if (!object) {
                ctx.Error("no object at path '" + p + "'");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                out.Reset(object);
            } else {
                T* component = object->GetComponent<T>();
                if (!component) ctx.Error("object '" + p + "' has no component of the referenced type");
                out.Reset(component);
            }
        });
        return true;
    }
};

template <>
struct FieldCodec<SpritePtr> {
    static bool Read(const nlohmann::json& j, SpritePtr& out, SceneContext& ctx)
    {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return false;
        out = ctx.LoadSprite(j.get<std::string>());
        return true;
    }
};

// Bindings: [{"target": path, "component": Type, "operation": Name, and at most one of
// "text", "float", "bool", "object": path}].
bool ReadBindings(const nlohmann::json& j, std::vector<Binding>& out, SceneContext& ctx);

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static bool Read(const nlohmann::json& j, Event<Args...>& out, SceneContext& ctx)
    {
        return ReadBindings(j, out.bindings, ctx);
    }
};

} // namespace zorvane::engine
