#pragma once

#include "platform/host/HostBridge.hpp"
#include "zorvane/launch/LaunchFile.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zorvane::embed {

// The host as an embedding app, or the desktop command, gives it: the launch keys checked
// before the start, the folder videos go to, and a function that carries each hand-off. It
// stands in for the phone, so the back key counts.
class EmbedHost final : public platform::HostBridge {
public:
    using HandOff = std::function<void(std::string_view className, std::string_view method, std::string_view text)>;

    explicit EmbedHost(std::optional<LaunchFile> launch, std::string outputFolder = {}, HandOff handOff = {})
        : onHandOff(std::move(handOff)),
          m_launch(std::move(launch)),
          m_outputFolder(std::move(outputFolder))
    {}

    HandOff onHandOff; // called on the frame loop, after the hand-off is logged

    [[nodiscard]] const platform::ExtrasBundle* IntentExtras() const override
    {
        return m_launch ? &*m_launch : nullptr;
    }
    [[nodiscard]] bool HasClass(std::string_view className) const override
    {
        return className == "zorvane.AndroidBridge";
    }
    // Each hand-off is logged as "host: METHOD TEXT", so it keeps its place among the module's
    // messages, then carried to the host.
    void CallStatic(std::string_view className, std::string_view method, std::string_view text) override;
    [[nodiscard]] platform::HostPlatform Platform() const override { return platform::HostPlatform::Android; }
    void Quit() override { m_quitRequested = true; }
    [[nodiscard]] bool QuitRequested() const { return m_quitRequested; }
    // Empty: the current working directory.
    void SetRecordingFolder(std::string folder) { m_outputFolder = std::move(folder); }
    [[nodiscard]] std::string RecordingFolder() const override
    {
        return m_outputFolder.empty() ? WorkingFolder() : m_outputFolder;
    }
    // Empty: the build's default.
    void SetRecordingEncoder(std::string name) { m_encoder = std::move(name); }
    [[nodiscard]] std::string RecordingEncoder() const override { return m_encoder; }

private:
    std::optional<LaunchFile> m_launch;
    std::string m_outputFolder;
    std::string m_encoder;
    bool m_quitRequested = false;
};

} // namespace zorvane::embed
