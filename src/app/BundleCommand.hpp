#pragma once

#include "app/Command.hpp"

#include <string>

namespace zorvane::app {

// `zorvane bundle pack DIR -o theme.zip` and `zorvane bundle check FILE`: make a theme bundle from
// a folder, or say what is in one or why the loader would refuse it.
class BundleCommand final : public Command {
public:
    explicit BundleCommand(CLI::App& app);

    [[nodiscard]] bool Parsed() const override;
    [[nodiscard]] int Run() const override;

private:
    CLI::App* m_pack = nullptr;
    CLI::App* m_check = nullptr;
    std::string m_folder;
    std::string m_output;
    std::string m_file;
    bool m_force = false;
};

// Checks a bundle file as the loader would; on success `summary` says what it holds.
[[nodiscard]] bool CheckBundleFile(const std::string& path, std::string& summary, std::string& error);

} // namespace zorvane::app
