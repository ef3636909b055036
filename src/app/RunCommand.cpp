/*
 * Adds the `run` subcommand, which starts the module headless, steps it for the requested engine
 * seconds and can then print the frames with beats. A failed start gives its reason on standard
 * error and exit code 2.
 */
#include "app/RunCommand.hpp"

#include "app/Preview.hpp"

#include <cstdio>

namespace zorvane::app {

RunCommand::RunCommand(CLI::App& app, const std::string& assetDirectory)
{
    m_options.assetDirectory = assetDirectory;
    m_command = app.add_subcommand("run", "run the module headless on the fixed clock and print its log");
    AddRunOptions(*m_command, m_options);
    AddSecondsOption(*m_command, "--seconds", m_seconds, "engine seconds to run")->capture_default_str();
    m_command->add_flag("--print-beats", m_printBeats,
                        "at the end, print the frames in which the detector heard a beat");
}

int RunCommand::Run() const
{
    std::string error;
    auto run = Headless::Start(m_options, error);
    if (!run) {
        std::fprintf(stderr, "zorvane: %s\n", error.c_str());
        return 2;
    }
    // Attaching needs the started engine, and must come before RunSeconds or the beats of those
    // frames would be missed.
    BeatFrames beats;
    beats.Attach(run->Engine());
    run->RunSeconds(m_seconds);
    if (m_printBeats) std::printf("%s\n", beats.Text().c_str());
    return 0;
}

} // namespace zorvane::app
