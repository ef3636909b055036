/*
 * Turns JSON values into engine values, and checks their numbers and texts against limits. A
 * reader returns false when the JSON has the wrong shape. References to objects take two steps:
 * the path is read at once, while the lookup goes to SceneContext::Defer and fills the destination
 * when the context runs it. Until then the destination and the context must stay alive and at the
 * same address.
 */
#include "engine/core/FieldCodec.hpp"

#include "engine/core/Registry.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace zorvane::engine {
namespace {

// With 15 significant digits a limit such as 1e6 prints as 1000000; the stream's default of 6
// would give 1e+06.
std::string NumberText(double value)
{
    std::ostringstream text;
    text.precision(15);
    text << value;
    return text.str();
}

} // namespace

std::string NumberRangeProblem(const nlohmann::json& value, NumberRange range)
{
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack. The
    // last item pushed is examined first: under the default range, [2000000, 3000000] reports
    // 3000000.
    std::vector<const nlohmann::json*> pending{&value};
    while (!pending.empty()) {
        const nlohmann::json* node = pending.back();
        pending.pop_back();
        if (node->is_structured()) {
            for (const auto& item : *node) pending.push_back(&item);
            continue;
        }
        if (node->is_string() && node->get_ref<const std::string&>().size() > kMaxFieldTextBytes)
            return "holds a text of " + std::to_string(node->get_ref<const std::string&>().size()) +
                   " bytes, over the limit of " + std::to_string(kMaxFieldTextBytes);
        // Booleans, nulls and texts within the limit have no range to meet.
        if (!node->is_number()) continue;
        const double number = node->get<double>();
        if (std::isfinite(number) && number >= range.low && number <= range.high) continue;
        return "is " + node->dump() + ", outside " + NumberText(range.low) + " to " + NumberText(range.high);
    }
    return {};
}

// Codecs pass the address of a struct's first float, so its members must lie side by side in the
// array's order. Items are written as they are read: [1, 2, "x"] with a count of 3 fails after
// out[0] and out[1] have changed.
bool ReadFloats(const nlohmann::json& j, float* out, size_t count)
{
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& c, SceneContext&)
{
    if (j.is_array() && j.size() == 3) {
        c.a = 1.0f;
        return ReadFloats(j, &c.r, 3);
    }
    // An array of any length other than 3 or 4 is refused by the size check in ReadFloats.
    if (j.is_array()) return ReadFloats(j, &c.r, 4);
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(s.c_str() + 1, &end, 16);
    // Parsing stops at the first character that is not a hex digit, so "#12G456" is refused here.
    if (*end != '\0') return false;
    // Six digits move up one byte to make room for full alpha: "#FF8000" becomes 0xFF8000FF,
    // giving 255, 128, 0, 255.
    const unsigned long rgba = s.size() == 7 ? (value << 8) | 0xFF : value;
    c = Color::FromBytes(static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF),
                         static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
    return true;
}

bool FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& q, SceneContext&)
{
    if (j.is_array()) return ReadFloats(j, &q.x, 4);
    if (!j.is_object()) return false;
    // A numeric "z" wins over "euler"; a "z" of another type falls through to it.
    if (j.contains("z") && j["z"].is_number()) {
        q = Quat::FromEulerZ(j["z"].get<float>());
        return true;
    }
    Vec3 euler;
    if (j.contains("euler") && ReadFloats(j["euler"], &euler.x, 3)) {
        q = Quat::FromEuler(euler);
        return true;
    }
    return false;
}

std::optional<std::string> ReferencePath(const nlohmann::json& j)
{
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) return j["ref"].get<std::string>();
    return std::nullopt;
}

namespace {

// Keys are tried in the order text, float, bool, object, and the first one present decides, even
// if its value is then refused. With none of them the argument stays as it was and the read
// succeeds.
bool ReadArgument(const nlohmann::json& entry, Argument& argument, SceneContext& ctx)
{
    if (entry.contains("text")) {
        if (!entry["text"].is_string()) return false;
        argument = Argument::Text(entry["text"].get<std::string>());
    } else if (entry.contains("float")) {
        if (!entry["float"].is_number()) return false;
        argument = Argument::Float(entry["float"].get<float>());
    } else if (entry.contains("bool")) {
        if (!entry["bool"].is_boolean()) return false;
        argument = Argument::Bool(entry["bool"].get<bool>());
    } else if (entry.contains("object")) {
        auto path = ReferencePath(entry["object"]);
        if (!path) return false;
        argument.kind = ArgKind::Object;
        // The path is copied because the local one is gone when this runs; the argument is held by
        // reference.
        ctx.Defer([&argument, &ctx, p = *path] {
            GameObject* object = ctx.FindObject(p);
            if (!object) ctx.Error("binding argument: no object at path '" + p + "'");
            argument.object.Reset(object);
        });
    }
    return true;
}

} // namespace

bool ReadBindings(const nlohmann::json& j, std::vector<Binding>& out, SceneContext& ctx)
{
    if (!j.is_array()) return false;
    out.clear();
    out.reserve(j.size()); // deferred resolvers hold addresses into `out`
    for (const auto& entry : j) {
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation") ||
            !entry["operation"].is_string())
            return false;
        auto path = ReferencePath(entry["target"]);
        if (!path) return false;
        // Each entry adds at most one binding, so the reserved capacity suffices and no
        // reallocation moves a binding that an earlier lambda refers to.
        Binding& binding = out.emplace_back();
        binding.component = entry.value("component", std::string("GameObject"));
        binding.operation = entry["operation"].get<std::string>();
        if (!ReadArgument(entry, binding.argument, ctx)) return false;
        ctx.Defer([&binding, &ctx, p = *path] {
            GameObject* object = ctx.FindObject(p);
            if (!object) {
                ctx.Error("binding: no object at path '" + p + "'");
                return;
            }
            // The target is set before the checks below, which only log: an unknown component or
            // operation leaves the binding in place with its target.
            binding.target.Reset(object);
            if (binding.component == "GameObject") return;
            const TypeInfo* type = Registry::Find(binding.component);
            if (!type) ctx.Error("binding: unknown component type '" + binding.component + "'");
            else if (!type->FindOperation(binding.operation))
                ctx.Error("binding: " + binding.component + " has no operation '" + binding.operation + "'");
        });
    }
    return true;
}

} // namespace zorvane::engine
