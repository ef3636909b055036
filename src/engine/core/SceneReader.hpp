#pragma once

#include "engine/core/Scene.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace zorvane::engine {

// Reads the scene file format:
//   {"name": "EditScene", "objects": [OBJECT...]}
//   OBJECT: {"name": N, "active": bool, "position": [x,y,z], "rotation": Q, "scale": [x,y,z],
//            "components": [{"type": T, "enabled": bool, "fields": {...}}], "children": [OBJECT...]}
// Problems inside a well-formed file (an unknown type or field, a value of the wrong type,
// a path that names nothing) are logged and skipped; the rest of the scene still loads.
class SceneReader {
public:
    // Null with `error` set when the file is missing or is not a scene.
    [[nodiscard]] static std::unique_ptr<Scene> ReadFile(const std::string& path, std::string& error);
    [[nodiscard]] static std::unique_ptr<Scene> Read(const nlohmann::json& document, const std::string& origin,
                                                     std::string& error);
    // Builds one object tree (a prefab); paths in it are relative to its root.
    [[nodiscard]] static std::unique_ptr<GameObject> Instantiate(const nlohmann::json& object,
                                                                 const std::string& origin);
};

} // namespace zorvane::engine
