#pragma once

#include "engine/audio/AudioClip.hpp"

#include <memory>
#include <string>

namespace zorvane::platform {
class Download;
}

namespace zorvane::engine {

// A download started off the frame loop; a routine waits for it with `co_await request`.
class WebRequest {
public:
    explicit WebRequest(std::string address);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] const std::string& Error() const; // empty on success
    // The downloaded bytes as a fully loaded clip, or null with the reason in `error`.
    [[nodiscard]] AudioClipPtr GetAudioClip(std::string& error) const;

private:
    std::unique_ptr<platform::Download> m_download;
};

} // namespace zorvane::engine
