#pragma once

#include "engine/core/Engine.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/themes/ThemeCatalogue.hpp"

#include "app/Command.hpp"

#include <array>
#include <memory>
#include <string>

namespace zorvane::app {

// The in-app theme prefabs under a theme canvas over a photo on a 720x1280 screen, each
// inactive until shown: what the themes sheet and the themes benchmark draw.
class ThemesStage {
public:
    static constexpr int kThemeCount = static_cast<int>(kThemeCatalogue.size());

    // Null with `error` set when a theme's prefab cannot be read.
    [[nodiscard]] static std::unique_ptr<ThemesStage>
    Build(const std::string& assetDirectory, std::shared_ptr<const engine::Texture> photo, std::string& error);
    [[nodiscard]] static std::string_view HostName(int index); // in the theme panel's order

    struct Key { // only Build makes a stage
    private:
        friend class ThemesStage;
        Key() = default;
    };
    ThemesStage(Key, const std::string& assetDirectory);

    engine::Engine& Engine() { return m_engine; }
    [[nodiscard]] const engine::Camera& Camera() const { return *m_camera; }
    engine::GameObject& Theme(int index) { return *m_themes.at(static_cast<size_t>(index)); }

private:
    static engine::EngineConfig Config(const std::string& assetDirectory);

    engine::Engine m_engine;
    engine::Camera* m_camera = nullptr;
    std::array<engine::GameObject*, kThemeCount> m_themes{};
};

// A dusk-blue to warm gradient with a soft light, standing in for a photo.
[[nodiscard]] std::shared_ptr<const engine::Texture> GradientPhoto();

struct ThemesSheetOptions {
    std::string assetDirectory; // holds themes/<Name>/<Name>.json
    std::string photoPath;      // empty: a generated gradient stands in for the photo
    double atSeconds = 4.0;     // how long each theme has run when its tile is taken
    std::string outputPath;
};

// A contact sheet of the seventeen in-app particle themes around one photo: each theme's prefab
// opened alone over the photo, run for `atSeconds` and drawn as a 240x427 tile of the 720x1280
// screen with the theme's host name under it, six tiles across and three down, as one PNG.
// False, with `error` set, when the photo, a theme or the sheet cannot be read or written.
[[nodiscard]] bool WriteThemesSheet(const ThemesSheetOptions& options, std::string& error);

// `zorvane themes -o sheet.png [--photo FILE] [--at SECONDS]`.
class ThemesCommand final : public Command {
public:
    ThemesCommand(CLI::App& app, const std::string& assetDirectory);
    [[nodiscard]] int Run() const override;

private:
    ThemesSheetOptions m_options;
};

} // namespace zorvane::app
