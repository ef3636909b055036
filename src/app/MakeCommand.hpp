#pragma once

#include "app/Command.hpp"
#include "app/Headless.hpp"
#include "app/NameMatch.hpp"

#include <string>
#include <vector>

namespace zorvane::app {

struct MakeOptions {
    std::string song;
    std::vector<std::string> photos;
    std::string theme;  // a host theme name, any letter case; empty: the host's default
    std::string effect; // an effect option's label; empty: none
    std::string intro;  // an intro's name or short label; empty: none
    std::string text1, text2;
    std::string caption;
    std::string profileName;
    std::string profileImage;
    bool noWatermark = false;
    std::string cuts; // "fixed", "beats" or "beats:N"; empty: the launch leaves the key out
    int width = 720;  // the video's size, and the phone screen the host reports
    int height = 1280;
    std::string output; // the finished file; empty: the recorder's own name in the current folder
    bool force = false;
    std::string encoder; // the video encoder; empty: the build's default
    bool quiet = false;
    bool verbose = false;
    std::string logPath; // empty: beside the output
    bool list = false;
    std::string assetDirectory;
    uint64_t seed = 1;
};

// `zorvane make`: one command from a song and photos to a finished video, through the flow a
// person goes through on the phone: the host hands the photos over, the generated session
// works the edit screen's panels by taps and typing, the save control records. Returns the
// process exit code.
int RunMake(const MakeOptions& options);

// The names `make` accepts, one list per kind, as `zorvane make --list` prints them.
[[nodiscard]] std::vector<std::string> ThemeNames();
[[nodiscard]] std::vector<std::string> EffectLabels(const std::string& assetDirectory);

// The effect options in the edit screen's panel, in its order: the label on the button (the
// name --list, --effect and the effects sheet use) and the operation the button calls.
struct EffectChoice {
    std::string label;
    std::string operation;
};
[[nodiscard]] std::vector<EffectChoice> EffectChoices(const std::string& assetDirectory);
// What --effect matches: each label, with the other names it is known by.
[[nodiscard]] std::vector<NamedChoice> EffectNameChoices(const std::vector<std::string>& labels);

class MakeCommand final : public CommandWith<MakeOptions, RunMake> {
public:
    MakeCommand(CLI::App& app, const std::string& assetDirectory);
};

} // namespace zorvane::app
