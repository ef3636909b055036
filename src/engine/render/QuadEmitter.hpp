#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Sprite.hpp"
#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/PremulImage.hpp"

#include <vector>

namespace zorvane::engine {

// Turns sprites, rectangles and text images into draw commands for one frame: picks the
// texture level, applies the owner's shader effect, clips to the camera's viewport.
class QuadEmitter {
public:
    QuadEmitter(TextureCache& textures, std::vector<platform::DrawCommand>& out, platform::IntRect clip, float time)
        : m_textures(textures),
          m_out(out),
          m_clip(clip),
          m_time(time)
    {}

    // `rectToPixels` maps the sprite rectangle's texel space (origin top-left, y down) to
    // frame pixels. `effects` carries the shader effect to apply, if any.
    void Sprite(const engine::Sprite& sprite, const platform::Affine& rectToPixels, Color tint, float fill,
                const GameObject* effects, bool antialiasEdges = true);
    // The rectangle [0, width) x [0, height) of its own space, filled with the tint.
    void Solid(float width, float height, const platform::Affine& toPixels, Color tint, float fill,
               const GameObject* effects);
    // A premultiplied image kept alive by the caller until the frame is drawn; a mask is
    // white art that takes the tint's colour.
    void Image(const platform::PremulImage& image, const platform::Affine& toPixels, Color tint, bool alphaMask);

    // Where the next quads may draw: the camera's viewport, narrowed by masks around them.
    [[nodiscard]] platform::IntRect Clip() const { return m_clip; }
    void SetClip(platform::IntRect clip) { m_clip = clip; }

private:
    void Attach(platform::DrawCommand& command, const GameObject* effects) const;

    TextureCache& m_textures;
    std::vector<platform::DrawCommand>& m_out;
    platform::IntRect m_clip;
    float m_time;
};

[[nodiscard]] inline platform::ColorF ToColorF(Color c)
{
    return {c.r, c.g, c.b, c.a};
}

} // namespace zorvane::engine
