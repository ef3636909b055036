#pragma once

#include "engine/ui/Sprite.hpp"

#include <memory>
#include <string>

namespace zorvane::engine {

// The gallery image loader: a photo file as a texture with its longer side at most maxSize,
// or null when the file is missing, empty or does not decode.
[[nodiscard]] std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize);
// The same, with why there is no texture in `error`.
[[nodiscard]] std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize,
                                                                std::string& error);
// Whether the loader would get as far as decoding the file: an empty text, or why not.
[[nodiscard]] std::string CheckGalleryImage(const std::string& path);

} // namespace zorvane::engine
