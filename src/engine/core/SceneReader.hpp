#pragma once

#include "engine/core/Scene.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zorvane::engine {

// Reads the scene file format:
//   {"name": "EditScene", "objects": [OBJECT...]}
//   OBJECT: {"name": N, "active": bool, "position": [x,y,z], "rotation": Q, "scale": [x,y,z],
//            "components": [{"type": T, "enabled": bool, "fields": {...}}], "children": [OBJECT...]}
// or an instance of a prefab (a file holding one OBJECT, its pictures beside it):
//   {"prefab": "themes/Rain/Rain.json", "name", "active", "position", "rotation", "scale",
//    "overrides": {"Child/Path" or ".": {"Type": {"field": value}}}, "components": [...], "children": [...]}
// Prefab paths are relative to the root folder (the asset folder, or a bundle's root). Inside a
// prefab, references are paths below its root ("." is the root) and sprites are looked up in the
// prefab's folder before the asset folder; overrides are read in the file that holds the instance.
// Problems inside a well-formed file (an unknown type or field, a value of the wrong type, a path
// that names nothing, a prefab that cannot be read, a number out of its range) are logged and skipped;
// the rest still loads. A read past its bounds (objects nested too deep, too many objects with
// prefabs expanded) is refused whole, naming the file.
class SceneReader {
public:
    static constexpr int kMaxObjectDepth = 64; // levels of objects, prefab instances included
    static constexpr int kMaxObjects = 10000;  // objects of one read, every prefab expanded
    // Pixels of the distinct pictures a read's prefabs draw from their own folders, at the sizes
    // their sprites name ("x.svg@WxH"), as a bundle's pictures are budgeted.
    static constexpr std::uint64_t kMaxSpritePixels = 64'000'000;

    // Null with `error` set when the file is missing or is not a scene.
    [[nodiscard]] static std::unique_ptr<Scene> ReadFile(const std::string& path, std::string& error);
    // `rootDirectory` is where prefab paths start; empty: the current engine's asset folder.
    [[nodiscard]] static std::unique_ptr<Scene> Read(const nlohmann::json& document, const std::string& origin,
                                                     std::string& error, const std::string& rootDirectory = {});
    // Builds the prefab file at `path`, its sprites looked up beside it; nested prefab paths start at
    // `rootDirectory` (empty: the file's own folder). Null with `error` set when it cannot be read.
    [[nodiscard]] static std::unique_ptr<GameObject> InstantiateFile(const std::string& path, std::string& error,
                                                                     const std::string& rootDirectory = {});
    // As InstantiateFile, but a number out of its range refuses the prefab too: the check of a
    // bundle before it is used, so nothing is kept that the loader would only half read.
    [[nodiscard]] static std::unique_ptr<GameObject> CheckPrefabFile(const std::string& path, std::string& error,
                                                                     const std::string& rootDirectory = {});
};

} // namespace zorvane::engine
