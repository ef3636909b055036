/*
 * Keeps drawable copies of textures, one entry per texture with a chain of ever smaller levels.
 * Find makes or refreshes the entry, extends the chain as far as the asked scale needs and returns
 * a view of one level. EndFrame drops entries and advances the frame count that Find stamps on
 * them, so it has to run once per frame, after the views have been used. The views point into
 * pixels owned by the entry or its texture.
 */
#include "engine/render/TextureCache.hpp"

#include "platform/raster/PixelConvert.hpp"

#include <atomic>
#include <cmath>
#include <iterator>

namespace zorvane::engine {
namespace {

constexpr int64_t kKeepFrames = 120;

// Generations of the levels of one entry: a level halves a side, and sides fit in an int.
constexpr uint64_t kLevelGenerations = 64;
// Relaxed order is enough where this is advanced, since the numbers need only be unique and
// publish no other data.
std::atomic<uint64_t> g_nextGeneration{kLevelGenerations}; // shared by every cache: 0 stays "not known"

const uint8_t* PixelsOf(const platform::PremulImage& level, const Texture& texture)
{
    return level.pixels.empty() ? texture.Pixels().data() : level.pixels.data();
}

} // namespace

void TextureCache::Prepare(Entry& entry)
{
    const Texture& t = *entry.texture;
    const uint8_t* rgba = t.Pixels().data();
    const size_t count = static_cast<size_t>(t.width) * t.height;
    entry.generation = g_nextGeneration.fetch_add(kLevelGenerations, std::memory_order_relaxed);
    entry.levels.resize(1);
    entry.levels[0] = {t.width, t.height, {}};
    entry.white = true;
    // The AND of three bytes is 255 only when all three are, and the loop ends at the first texel
    // that is not white.
    for (size_t i = 0; i < count * 4 && entry.white; i += 4) entry.white = (rgba[i] & rgba[i + 1] & rgba[i + 2]) == 255;
    if (!platform::IsOpaque(rgba, count)) {
        entry.levels[0].pixels.resize(count * 4);
        platform::PremultiplyInto(rgba, entry.levels[0].pixels.data(), count);
        entry.levels[0].visible = platform::VisibleRuns(entry.levels[0].pixels.data(), t.width, t.height);
    }
}

TextureLevel TextureCache::LevelOf(const Entry& entry, size_t level)
{
    const platform::PremulImage& image = entry.levels[level];
    const Texture& full = *entry.texture;
    const bool opaque = entry.levels[0].pixels.empty();
    // The scale comes from the real sizes because an odd side does not halve exactly.
    return {{PixelsOf(image, full), image.width, image.height, entry.white, opaque, image.visible.View(),
             entry.generation + level},
            static_cast<float>(image.width) / static_cast<float>(full.width),
            static_cast<float>(image.height) / static_cast<float>(full.height)};
}

TextureLevel TextureCache::Find(const std::shared_ptr<const Texture>& texture, float texelsPerPixel)
{
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->Pixels().size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return {};
    Entry& entry = m_entries[texture.get()];
    // A new entry holds a null texture and so always lands here. The entry's own reference keeps
    // the address used as key from being reused by another texture.
    if (entry.texture != texture) {
        entry = Entry{texture, {}, 0};
        Prepare(entry);
    }
    entry.lastUsed = m_frame;
    // Halves until below 2: 5 texels per pixel become 2.5, then 1.25, so level 2 is wanted.
    size_t wanted = 0;
    while (texelsPerPixel >= 2.0f) texelsPerPixel *= 0.5f, ++wanted;
    while (entry.levels.size() <= wanted) {
        const platform::PremulImage& last = entry.levels.back();
        if (last.width == 1 && last.height == 1) break;
        platform::PremulImage next = platform::Downsample2x(PixelsOf(last, *texture), last.width, last.height);
        if (!entry.levels[0].pixels.empty())
            next.visible = platform::VisibleRuns(next.pixels.data(), next.width, next.height);
        entry.levels.push_back(std::move(next));
    }
    // The chain ends at 1x1, so a very small draw may want a level beyond the last.
    return LevelOf(entry, std::min(wanted, entry.levels.size() - 1));
}

void TextureCache::EndFrame()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool orphaned = it->second.texture.use_count() == 1;
        // A use count of 1 means only the cache still holds the texture. One last drawn in frame
        // 10 goes at the end of frame 130.
        it = orphaned || m_frame - it->second.lastUsed >= kKeepFrames ? m_entries.erase(it) : std::next(it);
    }
    ++m_frame;
}

} // namespace zorvane::engine
