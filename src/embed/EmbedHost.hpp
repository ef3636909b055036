#pragma once

#include "platform/host/HostBridge.hpp"
#include "zorvane/launch/LaunchFile.hpp"

#include <functional>
#include <string>

namespace zorvane::embed {

// The host as an embedding app gives it: the launch keys it checked at creation, the folder
// it wants videos in, and a function that carries each hand-off to it.
class EmbedHost final : public platform::HostBridge {
public:
    using HandOff = std::function<void(std::string_view className, std::string_view method, std::string_view text)>;

    EmbedHost(LaunchFile launch, std::string outputFolder, HandOff handOff)
        : m_launch(std::move(launch)),
          m_outputFolder(std::move(outputFolder)),
          m_handOff(std::move(handOff))
    {}

    [[nodiscard]] const platform::ExtrasBundle* IntentExtras() const override { return &m_launch; }
    [[nodiscard]] bool HasClass(std::string_view className) const override
    {
        return className == "zorvane.AndroidBridge";
    }
    void CallStatic(std::string_view className, std::string_view method, std::string_view text) override
    {
        if (m_handOff) m_handOff(className, method, text);
    }
    [[nodiscard]] platform::HostPlatform Platform() const override { return platform::HostPlatform::Android; }
    void Quit() override { m_quitRequested = true; }
    [[nodiscard]] bool QuitRequested() const { return m_quitRequested; }
    [[nodiscard]] std::string RecordingFolder() const override { return m_outputFolder; }

private:
    LaunchFile m_launch;
    std::string m_outputFolder;
    HandOff m_handOff;
    bool m_quitRequested = false;
};

} // namespace zorvane::embed
