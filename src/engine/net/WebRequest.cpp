/*
 * Runs a download and decodes its result on request. The getters check IsDone, then Error, and
 * only then touch the data; a failure comes back as null with a reason. The content kind set at
 * construction decides whether a local file is read into memory or left for the clip to open.
 */
#include "engine/net/WebRequest.hpp"

#include "engine/core/Engine.hpp"
#include "platform/image/ImageLoader.hpp"
#include "platform/net/Download.hpp"

namespace zorvane::engine {

WebRequest::WebRequest(std::string address, WebRequestContent content)
    : m_content(content),
      m_download(std::make_unique<platform::Download>(
          std::move(address), platform::DownloadOptions{.readFiles = content != WebRequestContent::AudioClip}))
{}

// Needs the full Download type, which the header only forward-declares.
WebRequest::~WebRequest() = default;

bool WebRequest::IsDone() const
{
    // On the fixed clock a request is done when first asked, whatever the machine's speed,
    // so offline runs repeat frame for frame.
    Engine* engine = Engine::TryCurrent();
    // May block, though the call is const and looks like a plain query.
    if (engine && engine->GetClock().IsFixed()) m_download->Wait();
    return m_download->IsDone();
}

const std::string& WebRequest::Error() const
{
    return m_download->Error();
}

AudioClipPtr WebRequest::GetAudioClip(std::string& error) const
{
    if (!IsDone()) {
        error = "the download has not finished";
        return nullptr;
    }
    if (!Error().empty()) {
        error = Error();
        return nullptr;
    }
    // Both conditions matter: an AudioClip request without a file path falls through to the bytes,
    // and a Bytes request uses its bytes even when there is a path.
    if (const std::string path = m_download->FilePath(); m_content == WebRequestContent::AudioClip && !path.empty())
        return AudioClip::Load(path, error);
    return AudioClip::Load(m_download->Bytes(), error);
}

std::shared_ptr<const Texture> WebRequest::GetTexture(std::string& error) const
{
    if (!IsDone()) {
        error = "the download has not finished";
        return nullptr;
    }
    if (!Error().empty()) {
        error = Error();
        return nullptr;
    }
    platform::ImageLoadResult loaded = platform::LoadImageBytes(m_download->Bytes(), 0);
    if (!loaded.image) {
        error = m_download->Address() + ": " + loaded.error;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = loaded.image->width;
    texture->height = loaded.image->height;
    // Moves the pixels out of the decoded image, which is not used again; each call decodes anew.
    texture->rgba = std::move(loaded.image->pixels);
    texture->source = m_download->Address();
    return texture;
}

} // namespace zorvane::engine
