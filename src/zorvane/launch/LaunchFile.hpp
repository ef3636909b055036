#pragma once

#include "platform/host/HostBridge.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zorvane {

// The launch parameters of a desktop run, read from a JSON object of the launch keys.
class LaunchFile final : public platform::ExtrasBundle {
public:
    // Checks every key's type before the module starts; on failure `error` names the file and key.
    [[nodiscard]] static std::optional<LaunchFile> Read(const std::string& path, std::string& error);
    [[nodiscard]] static std::optional<LaunchFile> Parse(const nlohmann::json& document, const std::string& origin,
                                                         std::string& error);

    [[nodiscard]] std::optional<std::string> getString(std::string_view key) const override;
    [[nodiscard]] int32_t getInt(std::string_view key) const override;

private:
    nlohmann::json m_values;
};

} // namespace zorvane
