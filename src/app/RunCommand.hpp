#pragma once

#include "app/Command.hpp"

namespace zorvane::app {

// `zorvane run`: the module headless on the fixed clock, its log on standard output.
class RunCommand final : public Command {
public:
    RunCommand(CLI::App& app, const std::string& assetDirectory);
    [[nodiscard]] int Run() const override;

private:
    HeadlessOptions m_options;
    double m_seconds = 5.0;
    bool m_printBeats = false;
};

} // namespace zorvane::app
