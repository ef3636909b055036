#include "engine/ui/GalleryImage.hpp"

#include "platform/image/ImageLoader.hpp"

namespace zorvane::engine {

std::shared_ptr<const Texture> LoadGalleryTexture(const std::string& path, int maxSize)
{
    platform::ImageLoadResult result = platform::LoadImageFile(path, maxSize);
    if (!result.image) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->width = result.image->width;
    texture->height = result.image->height;
    texture->rgba = std::move(result.image->pixels);
    texture->source = path;
    return texture;
}

} // namespace zorvane::engine
