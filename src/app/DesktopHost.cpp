#include "app/DesktopHost.hpp"

#include "platform/log/Log.hpp"

namespace zorvane::app {

void DesktopHost::CallStatic(std::string_view className, std::string_view method, std::string_view text)
{
    if (!HasClass(className)) return;
    // Through the log, so hand-offs keep their place among the module's messages.
    platform::Log::Write("host: " + std::string(method) + " " + std::string(text));
    if (onHandOff) onHandOff(method, text);
}

std::string DesktopHost::RecordingFolder() const
{
    return m_recordingFolder.empty() ? WorkingFolder() : m_recordingFolder;
}

} // namespace zorvane::app
