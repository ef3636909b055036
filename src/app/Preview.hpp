#pragma once

#include "app/Command.hpp"
#include "app/Headless.hpp"

#include <string>

namespace zorvane::app {

struct PreviewOptions {
    HeadlessOptions run;
    bool hostStandardInput = false; // answer hand-offs from JSON lines on standard input, not a chooser
    double seconds = 0.0;           // engine seconds to run; 0: until the window closes
    bool printBeats = false;        // at the end, the frames in which the detector heard a beat
};

// `zorvane preview`: the module live in a window. The engine steps at the export's frame rate on
// the same fixed clock as a headless run, paced against the wall clock, so it hears the same frames
// and finds the same beats; frames that fall behind are stepped without being drawn. The song plays
// through the audio device, silently when there is none. Over the module the window shows the host's
// own screens: a save's progress, then the share screen, whose way back to editing starts the module
// again. Exit 1 when no window can be opened (no display).
[[nodiscard]] int RunPreview(const PreviewOptions& options);

// The frames in which the song's beat detector raised its beat event, once a run has started;
// how a preview and a headless run of the same song are compared.
class BeatFrames {
public:
    void Attach(engine::Engine& engine);
    [[nodiscard]] std::string Text() const;

private:
    std::vector<int64_t> m_frames;
};

class PreviewCommand final : public CommandWith<PreviewOptions, RunPreview> {
public:
    PreviewCommand(CLI::App& app, const std::string& assetDirectory);
};

} // namespace zorvane::app
