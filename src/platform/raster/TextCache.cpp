/*
 * Hands out rendered text images, rendering on the first request and answering repeats from a map.
 * Get turns its inputs into a string key and stamps the entry it finds or makes with the current
 * frame number; EndFrame uses that stamp to drop stale entries, then advances the frame, so it
 * must be called once per frame.
 */
#include "platform/raster/TextCache.hpp"

#include "platform/log/Log.hpp"

#include <cmath>
#include <iterator>

namespace zorvane::platform {
namespace {

std::string KeyOf(const std::string& text, bool isMarkup, const TextStyle& style)
{
    const auto byte = [](float c) { return std::to_string(std::lround(c * 255.0f)); };
    std::string key = style.fontFamily;
    // Size and outline width count in 1/64 pixel, so 32 px gives 2048 and nearly equal styles
    // share one image. The text colour's alpha stays out, as the image does not depend on it.
    key += '\x1f' + std::to_string(std::lround(style.sizePx * 64.0f)) + '\x1f' + byte(style.colour.r) + ',' +
           byte(style.colour.g) + ',' + byte(style.colour.b) + '\x1f' + std::to_string(style.boxWidth) + 'x' +
           std::to_string(style.boxHeight) + '\x1f' + byte(style.outline.r) + ',' + byte(style.outline.g) + ',' +
           byte(style.outline.b) + ',' + byte(style.outline.a) + '@' +
           std::to_string(std::lround(style.outlineWidthPx * 64.0f)) + (isMarkup ? "\x1fm\x1f" : "\x1ft\x1f");
    return key + text;
}

} // namespace

std::shared_ptr<const PremulImage> TextCache::Get(const std::string& text, bool isMarkup, const TextStyle& style)
{
    if (text.empty()) return nullptr;
    const std::string key = KeyOf(text, isMarkup, style);
    if (const auto found = m_entries.find(key); found != m_entries.end()) {
        found->second.lastUsed = m_frame;
        return found->second.image;
    }
    std::string error;
    std::optional<PremulImage> image = m_renderer.Render(text, isMarkup, style, error);
    ++m_renderCount;
    if (!image) Log::Write(error);
    if (image) image->visible = VisibleRuns(image->pixels.data(), image->width, image->height);
    // A failed render is stored as null too, so the next Get finds it and neither renders nor logs
    // again.
    Entry entry{image ? std::make_shared<const PremulImage>(std::move(*image)) : nullptr, m_frame};
    return m_entries.emplace(key, std::move(entry)).first->second.image;
}

void TextCache::EndFrame()
{
    // With 90 frames to keep, an entry last used in frame 10 goes at the end of frame 100. A
    // caller still holding the image keeps it alive.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = m_frame - it->second.lastUsed >= m_keepFrames ? m_entries.erase(it) : std::next(it);
    ++m_frame;
}

} // namespace zorvane::platform
