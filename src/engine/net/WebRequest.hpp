#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/ui/Sprite.hpp"

#include <memory>
#include <string>

namespace zorvane::platform {
class Download;
}

namespace zorvane::engine {

enum class WebRequestContent {
    Bytes,
    AudioClip, // a local file is checked but not read: its clip decodes it as it plays
};

// A download started off the frame loop; a routine waits for it with `co_await request`.
class WebRequest {
public:
    explicit WebRequest(std::string address, WebRequestContent content = WebRequestContent::Bytes);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] const std::string& Error() const; // empty on success
    // The downloaded bytes as a fully loaded clip (a local file asked for as an AudioClip: a
    // clip streamed from the file), or null with the reason in `error`.
    [[nodiscard]] AudioClipPtr GetAudioClip(std::string& error) const;
    // The downloaded bytes decoded as a picture (JPEG, PNG, WebP, HEIF), or null with the reason.
    [[nodiscard]] std::shared_ptr<const Texture> GetTexture(std::string& error) const;

private:
    WebRequestContent m_content;
    std::unique_ptr<platform::Download> m_download;
};

} // namespace zorvane::engine
