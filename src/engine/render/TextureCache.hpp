#pragma once

#include "engine/ui/Sprite.hpp"
#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/PremulImage.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zorvane::engine {

// One mip level of a texture, ready to draw.
struct TextureLevel {
    platform::SourceView view;
    float scaleX = 1.0f, scaleY = 1.0f; // level texels per full-size texel
};

// Textures as the rasterizer reads them: premultiplied, with mip levels made on first need
// so that sprites drawn far smaller than their art do not sparkle. An opaque texture is read
// in place; others are premultiplied once. Entries go when the scene no longer holds the
// texture, or when it has not been drawn for a while. A texture's pixels never change once it
// is made, so each level's view carries a generation of its own, given by no other entry.
class TextureCache {
public:
    // The level to draw at when one frame pixel spans `texelsPerPixel` full-size texels.
    [[nodiscard]] TextureLevel Find(const std::shared_ptr<const Texture>& texture, float texelsPerPixel);
    void EndFrame();
    [[nodiscard]] size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        std::shared_ptr<const Texture> texture;
        std::vector<platform::PremulImage> levels; // level 0 empty when the texture is opaque
        bool white = false;                        // colour everywhere white: an alpha mask
        uint64_t generation = 0;                   // level i's is generation + i
        int64_t lastUsed = 0;
    };
    static TextureLevel LevelOf(const Entry& entry, size_t level);
    static void Prepare(Entry& entry);
    std::unordered_map<const Texture*, Entry> m_entries;
    int64_t m_frame = 0;
};

} // namespace zorvane::engine
