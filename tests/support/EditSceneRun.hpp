#pragma once

#include "embed/EmbedHost.hpp"
#include "engine/render/SpriteAssets.hpp"
#include "engine/ui/Widgets.hpp"
#include "support/LogCapture.hpp"
#include "support/World.hpp"
#include "zorvane/launch/LaunchFile.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace zorvane::testing {

// The edit scene from the asset folder as a desktop run loads it, on a launch of the given keys
// (themeType and profileName are added when missing), with every log line captured from the start.
// Pictures are decoded only when asked for: a run that draws nothing has no use for them.
class EditSceneRun {
public:
    using Keys = std::initializer_list<std::pair<const std::string, nlohmann::json>>;
    enum class Pictures { Placeholder, Decoded };

    explicit EditSceneRun(Keys keys, Pictures pictures = Pictures::Placeholder)
    {
        nlohmann::json::object_t launchKeys(keys);
        launchKeys.try_emplace("themeType", "inApp");
        launchKeys.try_emplace("profileName", "");
        std::string error;
        auto launch = LaunchFile::Parse(launchKeys, "launch", error);
        if (!launch) throw std::runtime_error(error);
        host = std::make_unique<embed::EmbedHost>(std::move(launch));
        engine::EngineConfig config = WithSceneDirectory(std::string(ZORVANE_ASSET_DIR) + "/scenes");
        config.assetDirectory = ZORVANE_ASSET_DIR;
        config.host = host.get();
        if (pictures == Pictures::Decoded)
            config.spriteLoader = [](std::string_view name) {
                return engine::LoadSpriteAsset(ZORVANE_ASSET_DIR, name);
            };
        else config.spriteLoader = [](std::string_view) { return Placeholder(); };
        world = std::make_unique<World>(std::move(config));
        if (!world->engine.LoadScene("EditScene")) throw std::runtime_error("the edit scene did not load");
        world->Frames(1);
    }

    engine::GameObject& Object(const std::string& path) { return world->Object(path); }
    template <class T>
    T& Get(const std::string& path)
    {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + path);
        return *component;
    }
    // Presses a button as a tap would, then lets a frame pass so newly shown widgets start.
    void Click(const std::string& path)
    {
        Get<engine::Button>(path).Click();
        world->Frames(1);
    }

    LogCapture log; // first, so it hears the scene load
    std::unique_ptr<embed::EmbedHost> host;
    std::unique_ptr<World> world;

private:
    static engine::SpritePtr Placeholder()
    {
        static const engine::SpritePtr sprite = [] {
            auto texture = std::make_shared<engine::Texture>();
            texture->width = texture->height = 1;
            texture->rgba = {255, 255, 255, 255};
            return engine::Sprite::WholeTexture(std::move(texture), {0.5f, 0.5f}, 100.0f);
        }();
        return sprite;
    }
};

} // namespace zorvane::testing
