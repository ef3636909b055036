/*
 * Builds an AnimatorController from JSON, checking it on the way down through states, clips,
 * curves and events. Each reader returns false at the first problem and leaves a message in the
 * shared error string; callers put their position in front, giving texts such as states[0]: clip:
 * curves[2]: needs "keys". Parameters are read before states, because a state may name one of
 * them. The result is built in a local object and handed over only when everything was accepted.
 */
#include "engine/animation/AnimatorControllerCodec.hpp"

#include <algorithm>
#include <type_traits>

namespace zorvane::engine {
namespace {

using nlohmann::json;

// Returns false so that a reader can set the message and give up in one statement.
bool Fail(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

// Puts where a nested reader failed in front of its message.
bool FailIn(std::string& error, const std::string& where)
{
    return Fail(error, where + ": " + error);
}

// Indexes count from zero, so the third curve is reported as curves[2].
std::string Indexed(const char* list, size_t index)
{
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// An absent key leaves `out` as it was, so the default in the struct stands. A key that is present
// with the wrong type, null included, is an error. Types other than bool and string are read as
// numbers, and a whole number such as 1 is accepted for a float.
template <class T>
bool ReadOptional(const json& j, const char* key, T& out, std::string& error)
{
    const auto it = j.find(key);
    if (it == j.end()) return true;
    bool fits = it->is_number();
    const char* kind = "a number";
    if constexpr (std::is_same_v<T, bool>) {
        fits = it->is_boolean();
        kind = "true or false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        fits = it->is_string();
        kind = "a text";
    }
    if (!fits) return Fail(error, std::string("\"") + key + "\" must be " + kind);
    out = it->get<T>();
    return true;
}

// Checks only that the key is there and leaves the type check to ReadOptional.
template <class T>
bool ReadRequired(const json& j, const char* key, T& out, std::string& error)
{
    if (!j.contains(key)) return Fail(error, std::string("needs \"") + key + "\"");
    return ReadOptional(j, key, out, error);
}

// An optional list: absent reads as empty.
bool ListOf(const json& j, const char* key, const json*& out, std::string& error)
{
    // Static because `out` still points at it after the return. For a list that is present, `out`
    // points into `j`, which must outlive its use.
    static const json kEmpty = json::array();
    out = &kEmpty;
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) return Fail(error, std::string("\"") + key + "\" must be a list");
    out = &*it;
    return true;
}

bool ReadKeys(const json& j, std::vector<AnimationKey>& keys, std::string& error)
{
    if (!j.is_array() || j.empty()) return Fail(error, "\"keys\" must be a non-empty list of [time, value]");
    for (size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            return Fail(error, Indexed("keys", i) + ": must be [time, value]");
        keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    // Evaluate needs this order, and the sort is stable so that keys of equal time keep their
    // order in the file. [1, 5], [0, 0], [1, 9] becomes 0, 5, 9: the value climbs towards 5 and is
    // 9 from time 1 on.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}

bool ReadCurve(const json& j, AnimationCurve& curve, std::string& error)
{
    if (!j.is_object()) return Fail(error, "must be an object");
    std::string property;
    // Without a path the string stays empty, which selects the animator's own object.
    if (!ReadOptional(j, "path", curve.path, error) || !ReadRequired(j, "property", property, error)) return false;
    const auto parsed = ParseCurveProperty(property);
    if (!parsed) return Fail(error, "unknown property '" + property + "'");
    curve.property = *parsed;
    if (!j.contains("keys")) return Fail(error, "needs \"keys\"");
    return ReadKeys(j["keys"], curve.keys, error);
}

bool ReadEvent(const json& j, float length, AnimationEvent& event, std::string& error)
{
    if (!j.is_object()) return Fail(error, "must be an object");
    std::string text;
    if (!ReadRequired(j, "time", event.time, error) || !ReadRequired(j, "operation", event.operation, error) ||
        !ReadOptional(j, "text", text, error))
        return false;
    if (event.operation.empty()) return Fail(error, "\"operation\" must not be empty");
    // Both ends are allowed: in a clip of length 2, events at 0 and at 2 are accepted. With length
    // 0 only time 0 fits.
    if (event.time < 0.0f || event.time > length) return Fail(error, "\"time\" is outside the clip");
    // Set only when the key is present, so an empty text is still passed as an argument, while a
    // missing one means no argument.
    if (j.contains("text")) event.text = text;
    return true;
}

bool ReadClip(const json& j, AnimationClip& clip, std::string& error)
{
    if (!j.is_object()) return Fail(error, "must be an object");
    const json* curves = nullptr;
    const json* events = nullptr;
    // The length has to be known before the events are read, since ReadEvent checks their times
    // against it.
    if (!ReadRequired(j, "length", clip.length, error) || !ListOf(j, "curves", curves, error) ||
        !ListOf(j, "events", events, error))
        return false;
    if (clip.length < 0.0f) return Fail(error, "\"length\" must not be negative");
    clip.curves.resize(curves->size());
    for (size_t i = 0; i < curves->size(); ++i)
        if (!ReadCurve((*curves)[i], clip.curves[i], error)) return FailIn(error, Indexed("curves", i));
    clip.events.resize(events->size());
    for (size_t i = 0; i < events->size(); ++i)
        if (!ReadEvent((*events)[i], clip.length, clip.events[i], error)) return FailIn(error, Indexed("events", i));
    // FireEvents relies on this order to fire events as playback reaches them; those at the same
    // time keep their order in the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
}

// `controller` must already hold the parameters and the states read so far, because the checks on
// speedParameter and on repeated names look there.
bool ReadState(const json& j, const AnimatorController& controller, AnimatorState& state, std::string& error)
{
    if (!j.is_object()) return Fail(error, "must be an object");
    if (!ReadRequired(j, "name", state.name, error) || !ReadOptional(j, "speed", state.speed, error) ||
        !ReadOptional(j, "speedParameter", state.speedParameter, error) || !ReadOptional(j, "loop", state.loop, error))
        return false;
    if (state.name.empty()) return Fail(error, "\"name\" must not be empty");
    // States are chosen by name alone, so two with the same name could not be told apart.
    if (controller.FindState(state.name) >= 0) return Fail(error, "a second state named '" + state.name + "'");
    if (!state.speedParameter.empty() && !controller.parameters.contains(state.speedParameter))
        return Fail(error, "no parameter '" + state.speedParameter + "'");
    if (!j.contains("clip")) return Fail(error, "needs \"clip\"");
    // On failure the right-hand side adds the prefix and yields false, so the whole expression is
    // true only when the clip was read.
    return ReadClip(j["clip"], state.clip, error) || FailIn(error, "clip");
}

bool ReadParameters(const json& j, AnimatorController& controller, std::string& error)
{
    const auto it = j.find("parameters");
    if (it == j.end()) return true;
    if (!it->is_object()) return Fail(error, "\"parameters\" must be an object of numbers");
    for (const auto& [name, value] : it->items()) {
        if (!value.is_number()) return Fail(error, "parameter '" + name + "' must be a number");
        controller.parameters[name] = value.get<float>();
    }
    return true;
}

bool ReadController(const json& j, AnimatorController& controller, std::string& error)
{
    if (!j.is_object()) return Fail(error, "must be an object");
    const json* states = nullptr;
    if (!ReadParameters(j, controller, error) || !ListOf(j, "states", states, error) ||
        !ReadOptional(j, "defaultState", controller.defaultState, error))
        return false;
    for (size_t i = 0; i < states->size(); ++i) {
        AnimatorState state;
        if (!ReadState((*states)[i], controller, state, error)) return FailIn(error, Indexed("states", i));
        // Added only after ReadState has accepted it, so its name is compared with earlier states
        // and not with itself.
        controller.states.push_back(std::move(state));
    }
    // Without a default the first state in the file becomes it. A controller with neither states
    // nor a default is accepted and plays nothing, but a default that names no state is refused.
    if (controller.defaultState.empty() && !controller.states.empty())
        controller.defaultState = controller.states.front().name;
    if (!controller.defaultState.empty() && controller.FindState(controller.defaultState) < 0)
        return Fail(error, "no state '" + controller.defaultState + "' to start in");
    return true;
}

} // namespace

std::optional<AnimatorController> ReadAnimatorController(const json& j, std::string& error)
{
    AnimatorController controller;
    if (!ReadController(j, controller, error)) return std::nullopt;
    return controller;
}

// `out` is assigned only on success, so a failed read leaves its earlier value in place and
// reports the collected message through the context.
bool FieldCodec<AnimatorController>::Read(const json& j, AnimatorController& out, SceneContext& ctx)
{
    std::string error;
    auto controller = ReadAnimatorController(j, error);
    if (!controller) {
        ctx.Error("Animator controller: " + error);
        return false;
    }
    out = std::move(*controller);
    return true;
}

} // namespace zorvane::engine
