#pragma once

#include "platform/host/HostBridge.hpp"
#include "zorvane/launch/LaunchFile.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zorvane::app {

// The host on this machine: launch parameters from a file, each hand-off printed as
// "host: METHOD TEXT". It stands in for the phone, so the back key counts.
class DesktopHost final : public platform::HostBridge {
public:
    explicit DesktopHost(std::optional<LaunchFile> launch) : m_launch(std::move(launch)) {}

    [[nodiscard]] const platform::ExtrasBundle* IntentExtras() const override
    {
        return m_launch ? &*m_launch : nullptr;
    }
    [[nodiscard]] bool HasClass(std::string_view className) const override
    {
        return className == "zorvane.AndroidBridge";
    }
    void CallStatic(std::string_view className, std::string_view method, std::string_view text) override;
    [[nodiscard]] platform::HostPlatform Platform() const override { return platform::HostPlatform::Android; }
    void Quit() override { m_quitRequested = true; }
    [[nodiscard]] bool QuitRequested() const { return m_quitRequested; }
    // The folder videos are written to; empty: the current working directory.
    void SetRecordingFolder(std::string folder) { m_recordingFolder = std::move(folder); }
    [[nodiscard]] std::string RecordingFolder() const override;
    void SetRecordingEncoder(std::string name) { m_recordingEncoder = std::move(name); }
    [[nodiscard]] std::string RecordingEncoder() const override { return m_recordingEncoder; }

    // Called after each hand-off is logged, on the frame loop: how a desktop front end (the
    // render command, the preview window) answers "openShareActivity", "selectAudio" and the rest.
    std::function<void(std::string_view method, std::string_view text)> onHandOff;

private:
    std::optional<LaunchFile> m_launch;
    bool m_quitRequested = false;
    std::string m_recordingFolder;
    std::string m_recordingEncoder;
};

} // namespace zorvane::app
