#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zorvane::engine {

// Pixels in memory, RGBA8, rows top to bottom: `rgba`, or for art decoded when first drawn
// `decode`, run once by the first Pixels() (a failed decode gives no pixels).
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string source; // where it came from, for logs
    std::function<std::vector<uint8_t>()> decode;

    [[nodiscard]] const std::vector<uint8_t>& Pixels() const
    {
        if (!decode) return rgba;
        std::call_once(m_decodeOnce, [this] { m_decoded = decode(); });
        return m_decoded;
    }

private:
    mutable std::once_flag m_decodeOnce;
    mutable std::vector<uint8_t> m_decoded;
};

// A rectangle of a texture with a pivot (0..1 of the rectangle) and a scale in pixels per unit.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    // The whole texture, as every photo, thumbnail and profile picture sprite is made.
    static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<const Texture> texture, Vec2 pivot, float pixelsPerUnit)
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
        sprite->pivot = pivot;
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->name = texture->source;
        sprite->texture = std::move(texture);
        return sprite;
    }
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace zorvane::engine
