#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace zorvane::app {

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
class ThemesCommand {
public:
    ThemesCommand(CLI::App& app, const std::string& assetDirectory);

    [[nodiscard]] bool Parsed() const { return m_command->parsed(); }
    [[nodiscard]] int Run() const;

private:
    CLI::App* m_command = nullptr;
    ThemesSheetOptions m_options;
};

} // namespace zorvane::app
