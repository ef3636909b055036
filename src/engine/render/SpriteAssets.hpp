#pragma once

#include "engine/ui/Sprite.hpp"

#include <string>
#include <string_view>

namespace zorvane::engine {

// A sprite asset named in a scene, relative to the asset folder: "sprites/badge.svg" (the
// SVG rasterised once at its own size), "sprites/badge.svg@256x256" (at that size), or a
// PNG, JPEG or WebP file. Whole texture, pivot at the centre, 100 pixels per unit. Loaded
// once per folder and name; null, logged once, when the file is missing or does not decode
// or the name is absolute or climbs out of the folder with "..". With `artScale` an SVG is
// rasterised at that many texels per pixel of its size and its sprite has as many more pixels
// per unit, so it draws at the same size, sharper.
[[nodiscard]] SpritePtr LoadSpriteAsset(const std::string& assetDirectory, std::string_view name,
                                        float artScale = 1.0f);

} // namespace zorvane::engine
