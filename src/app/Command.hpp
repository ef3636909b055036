#pragma once

#include "app/Headless.hpp"

#include <CLI/CLI.hpp>

namespace zorvane::app {

// One command of `zorvane`: made with the command line, it adds itself and its options there;
// Run is called when it is the command given and returns the process exit code.
class Command {
public:
    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    [[nodiscard]] virtual bool Parsed() const { return m_command->parsed(); }
    [[nodiscard]] virtual int Run() const = 0;

protected:
    CLI::App* m_command = nullptr;
};

// A command whose options fill a struct that its run function takes.
template <class Options, int (*RunWith)(const Options&)>
class CommandWith : public Command {
public:
    [[nodiscard]] int Run() const override { return RunWith(m_options); }

protected:
    Options m_options;
};

// The options of the commands that run a launch: --launch, --session, --fps, --seed, --assets.
void AddRunOptions(CLI::App& command, HeadlessOptions& options);

// CLI::Range lets nan through; every number from outside must also be finite.
[[nodiscard]] CLI::Validator FiniteRange(double low, double high);

// CLI::Range calls a word "not in range"; a whole number is asked for by name.
[[nodiscard]] CLI::Validator WholeRange(int low, int high);

// The help of every --assets option.
inline constexpr const char* kAssetsHelp = "asset folder (default: $ZORVANE_ASSETS, else the one built with)";

// An option of engine seconds, from 0 to the longest run.
CLI::Option* AddSecondsOption(CLI::App& command, const std::string& name, double& seconds, const std::string& text);

} // namespace zorvane::app
