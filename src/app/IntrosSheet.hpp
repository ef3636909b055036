#pragma once

#include "app/Command.hpp"

#include <string>

namespace zorvane::app {

// The engine time at which the sheet shows each intro: halfway through its four seconds.
inline constexpr double kIntrosSheetSeconds = 2.0;
// The strip above the tiles that names each column's intro.
inline constexpr int kIntrosSheetLabelHeight = 40;

// A contact sheet of the five intro prefabs (assets/intros/<Name>/<Name>.json) at one moment of
// their animation, each as a 240x427 tile of the 720x1280 screen: one column per intro, named in a
// strip above it, one row per sample text (Latin, Devanagari with emoji, twelve wide characters). False, with `error`
// set, when a prefab cannot be read or the sheet cannot be written.
[[nodiscard]] bool WriteIntrosSheet(const std::string& assetDirectory, const std::string& outPath, std::string& error);

// `zorvane intros -o sheet.png`.
class IntrosCommand final : public Command {
public:
    IntrosCommand(CLI::App& app, std::string assetDirectory);
    [[nodiscard]] int Run() const override;

private:
    std::string m_assetDirectory;
    std::string m_outputPath;
};

} // namespace zorvane::app
