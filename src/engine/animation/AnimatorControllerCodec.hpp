#pragma once

#include "engine/animation/AnimatorController.hpp"
#include "engine/core/FieldCodec.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zorvane::engine {

// Reads a controller description:
//   {"parameters": {"Direction": 1}, "defaultState": "Open",
//    "states": [{"name": "Open", "speed": 1, "speedParameter": "Direction", "loop": false,
//                "clip": {"length": 1, "curves": [{"path": "Panel", "property": "position.y", "keys": [[0, 0], [1,
//                300]]}],
//                         "events": [{"time": 1, "operation": "ClosingTheme", "text": "optional"}]}}]}
// Without "defaultState" the first state is the default. Nullopt with `error` saying where and what.
[[nodiscard]] std::optional<AnimatorController> ReadAnimatorController(const nlohmann::json& j, std::string& error);

// A malformed controller is logged with its reason and leaves the field as it was.
template <>
struct FieldCodec<AnimatorController> {
    static bool Read(const nlohmann::json& j, AnimatorController& out, SceneContext& ctx);
};

} // namespace zorvane::engine
