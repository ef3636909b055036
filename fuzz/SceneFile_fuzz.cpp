// Scene documents through the scene reader, with every component type registered and the
// project's prefabs and sprites reachable, as the engine reads a scene file.
#include "engine/core/Engine.hpp"
#include "engine/core/SceneReader.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

zorvane::engine::Engine& FuzzEngine()
{
    static std::unique_ptr<zorvane::engine::Engine> engine = [] {
        zorvane::RegisterModuleTypes();
        zorvane::engine::EngineConfig config;
        config.sceneDirectory = ZORVANE_ASSET_DIR "/scenes";
        config.assetDirectory = ZORVANE_ASSET_DIR;
        config.spriteLoader = [](std::string_view name) {
            return zorvane::engine::LoadSpriteAsset(ZORVANE_ASSET_DIR, name);
        };
        return std::make_unique<zorvane::engine::Engine>(std::move(config));
    }();
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEngine();
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    std::string error;
    const auto scene = zorvane::engine::SceneReader::Read(document, "fuzz.json", error);
    if (!scene && error.empty()) __builtin_trap(); // a refused scene must say why
    return 0;
}
