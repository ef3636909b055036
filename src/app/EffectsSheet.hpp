#pragma once

#include "app/Command.hpp"

#include <string>

namespace zorvane::app {

// The engine time at which the sheet shows every option, seconds.
inline constexpr double kEffectsSheetSeconds = 1.5;

// A contact sheet of the edit screen's effect options applied to one photo at one moment: each
// option chosen through the effects controller on the photo, rendered as a 240x427 tile of
// the 720x1280 screen with the option's panel label, five tiles across, as one PNG. False, with
// `error` set, when the photo or the panel cannot be read or the sheet cannot be written.
[[nodiscard]] bool WriteEffectsSheet(const std::string& assetDirectory, const std::string& photoPath,
                                     const std::string& outPath, std::string& error);

// `zorvane effects PHOTO -o sheet.png`.
class EffectsCommand final : public Command {
public:
    EffectsCommand(CLI::App& app, std::string assetDirectory);
    [[nodiscard]] int Run() const override;

private:
    std::string m_assetDirectory;
    std::string m_photoPath;
    std::string m_outputPath;
};

} // namespace zorvane::app
