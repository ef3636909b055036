#pragma once

// An engine with every component type registered and the project's scenes, prefabs and
// sprites reachable, made once per fuzz process, as the module runs scene data.
#include "engine/core/Engine.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "zorvane/ModuleTypes.hpp"

#include <memory>
#include <string_view>

namespace zorvane::fuzz {

inline engine::Engine& ModuleEngine()
{
    static std::unique_ptr<engine::Engine> made = [] {
        RegisterModuleTypes();
        engine::EngineConfig config;
        config.sceneDirectory = ZORVANE_ASSET_DIR "/scenes";
        config.assetDirectory = ZORVANE_ASSET_DIR;
        config.spriteLoader = [](std::string_view name) { return engine::LoadSpriteAsset(ZORVANE_ASSET_DIR, name); };
        return std::make_unique<engine::Engine>(std::move(config));
    }();
    return *made;
}

} // namespace zorvane::fuzz
