/*
 * Builds one draw command per quad and appends it to the caller's list, so the order of calls is
 * the drawing order. A sprite goes through three steps: its transform gives the texel density, the
 * density picks a texture level, and its rectangle is converted into that level's texels. Solid
 * quads and images skip those steps. Every command gets the emitter's clip rectangle, and only
 * sprites and solids can carry an effect's kernel.
 */
#include "engine/render/QuadEmitter.hpp"

#include "engine/render/SpriteEffect.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {
namespace {

// Full-size texels under one frame pixel, by area.
float TexelsPerPixel(const platform::Affine& rectToPixels)
{
    // The determinant is the pixel area that one texel covers, so its inverse square root is the
    // texels along one pixel. A sprite drawn at quarter size has 0.25 * 0.25 = 0.0625, which gives
    // 4. A collapsed transform would divide by zero and gets 1 instead.
    const float det = std::fabs(rectToPixels.Determinant());
    return det > 0.0f ? 1.0f / std::sqrt(det) : 1.0f;
}

// Sprite rectangles count rows from the texture's bottom, as sprite sheets do.
platform::IntRect TexelRect(const engine::Sprite& sprite, const Texture& texture)
{
    const int x0 = std::clamp(static_cast<int>(std::lround(sprite.rect.x)), 0, texture.width);
    // Clamping from x0 rather than 0 keeps the rectangle from turning inside out; one that lies
    // outside the texture ends up empty.
    const int x1 = std::clamp(static_cast<int>(std::lround(sprite.rect.x + sprite.rect.width)), x0, texture.width);
    const int bottom = std::clamp(static_cast<int>(std::lround(sprite.rect.y)), 0, texture.height);
    const int top =
        std::clamp(static_cast<int>(std::lround(sprite.rect.y + sprite.rect.height)), bottom, texture.height);
    // Rows are flipped to count from the top: in a texture 100 high, a rectangle with y 10 and
    // height 20 covers rows 70 to 90.
    return {x0, texture.height - top, x1, texture.height - bottom};
}

} // namespace

void QuadEmitter::Attach(platform::DrawCommand& command, const GameObject* effects) const
{
    if (!effects) return;
    for (const auto& component : effects->Components()) {
        const auto* effect = dynamic_cast<const SpriteEffect*>(component.get());
        if (!effect || !effect->IsAlive() || !effect->Enabled()) continue;
        platform::PixelKernel kernel;
        // The first live, enabled effect ends the search even when it makes no kernel, so effects
        // further down the component list are not tried.
        if (effect->MakeKernel(m_time, kernel)) command.kernel = kernel;
        return;
    }
}

void QuadEmitter::Sprite(const engine::Sprite& sprite, const platform::Affine& rectToPixels, Color tint, float fill,
                         const GameObject* effects, bool antialiasEdges)
{
    if (!sprite.texture) return;
    const TextureLevel level = m_textures.Find(sprite.texture, TexelsPerPixel(rectToPixels));
    if (!level.view.pixels) return;
    const platform::IntRect full = TexelRect(sprite, *sprite.texture);
    if (full.Empty()) return;
    // The same rectangle in the level's texels, and the level's texel space mapped back.
    const int x0 = static_cast<int>(std::floor(full.x0 * level.scaleX));
    // Edges round outwards and span at least one texel, so a thin sprite survives in a small
    // level. At a scale of 0.25, columns 10 to 13 become 2 to 4.
    const int y0 = static_cast<int>(std::floor(full.y0 * level.scaleY));
    const int x1 = std::max(x0 + 1, static_cast<int>(std::ceil(full.x1 * level.scaleX)));
    const int y1 = std::max(y0 + 1, static_cast<int>(std::ceil(full.y1 * level.scaleY)));
    platform::DrawCommand command;
    command.source = level.view;
    command.sourceX = x0, command.sourceY = y0;
    command.sourceWidth = std::min(x1, level.view.width) - x0;
    command.sourceHeight = std::min(y1, level.view.height) - y0;
    // Stretches the level's texels back to the full-size rectangle, so the quad keeps its size
    // whichever level was picked. In the example above, 3 full columns over 2 level columns give a
    // factor of 1.5.
    command.transform =
        rectToPixels * platform::Affine::Scaling(static_cast<float>(full.x1 - full.x0) / command.sourceWidth,
                                                 static_cast<float>(full.y1 - full.y0) / command.sourceHeight);
    command.tint = ToColorF(tint);
    command.fill = fill;
    command.clip = m_clip;
    command.antialiasEdges = antialiasEdges;
    Attach(command, effects);
    m_out.push_back(command);
}

void QuadEmitter::Solid(float width, float height, const platform::Affine& toPixels, Color tint, float fill,
                        const GameObject* effects)
{
    // One command texel per unit would lose sub-unit sizes; scale a unit square instead.
    platform::DrawCommand command;
    command.sourceWidth = 1;
    command.sourceHeight = 1;
    command.transform = toPixels * platform::Affine::Scaling(width, height);
    command.tint = ToColorF(tint);
    command.fill = fill;
    command.clip = m_clip;
    Attach(command, effects);
    m_out.push_back(command);
}

void QuadEmitter::Image(const platform::PremulImage& image, const platform::Affine& toPixels, Color tint,
                        bool alphaMask)
{
    // No texture level is picked and no fill or effect is set, so those parts of the command keep
    // their defaults.
    platform::DrawCommand command;
    command.source = {image.pixels.data(), image.width, image.height, alphaMask, false, image.visible.View()};
    command.sourceWidth = image.width;
    command.sourceHeight = image.height;
    command.transform = toPixels;
    command.tint = ToColorF(tint);
    command.clip = m_clip;
    m_out.push_back(command);
}

} // namespace zorvane::engine
